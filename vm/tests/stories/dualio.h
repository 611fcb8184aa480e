! Output for the test stories: the engine's channel system when it has one (gestalt 4 20), else a Glk
! text window, so the same story image runs on this engine and on a Glk interpreter.
Global io_channels;

[ IoStart w;
    @gestalt 4 20 io_channels;
    if (io_channels) {
        @setiosys 20 0;
        @"S4:4096" 5 1 0 w;
        return;
    }
    @setiosys 2 0;
    @push 0; @push 3; @push 0; @push 0; @push 0;
    @glk $0023 5 w;
    @push w;
    @glk $002F 1 0;
];

! Selects an output channel; nothing on a Glk interpreter.
[ IoChannel ch res;
    if (io_channels) @"S4:4096" 5 ch 0 res;
];

! One key from the host: 0 when the interpreter has no maker call.
[ IoKey res;
    if (io_channels) @"S4:4096" 7 0 0 res;
    return res;
];

[ IoVeneer slot value res;
    if (io_channels) @"S4:4096" 8 slot value res;
    return res;
];
