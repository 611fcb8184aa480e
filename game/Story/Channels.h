! ==============================================================================
!   Channels: the first half of the channel library for Inform 6 stories on the
!   Vellamore engine.
!
!   The engine has no window library. Text goes into numbered output channels,
!   and input, styles, case mapping and veneer registration go through the
!   maker call, the custom opcode 0x1000 ("lumocall"). This file holds what must
!   come before the standard library: the channel and style numbers, the maker
!   call wrappers, and the Replace directives for every library routine that
!   would talk to a window library. Their replacements are in ChannelsLib.h,
!   which the story includes after its own code and before Grammar.
!
!   Include order in a story:
!       Include "Channels";     Include "Parser";   Include "VerbLib";
!       ... the story ...       Include "ChannelsLib";   Include "Grammar";
! ==============================================================================

System_file;

! The maker call's sub-functions.
Constant LUMO_READLINE     1;
Constant LUMO_SETSTYLE     2;
Constant LUMO_TOLOWER      3;
Constant LUMO_TOUPPER      4;
Constant LUMO_CHANNEL      5;
Constant LUMO_ENABLEFILTER 6;
Constant LUMO_READKEY      7;
Constant LUMO_SETVENEER    8;

! Output channels.
Constant CH_MAIN          1;
Constant CH_LOCATION      2;
Constant CH_SCORE         3;
Constant CH_TIME          4;
Constant CH_HINTS         5;
Constant CH_HELP          6;
Constant CH_MAP           7;
Constant CH_PROGRESS      8;
Constant CH_THEME         9;
Constant CH_PROMPT       10;
Constant CH_CONVERSATION 11;
Constant CH_SOUND        12;
Constant CH_PROLOGUE     13;
Constant CH_TITLE        14;
Constant CH_CREDITS      15;
Constant CH_CHAPTER      16;
Constant CH_DEATH        17;

! Output styles of the markup filter.
Constant OS_ROMAN    1;
Constant OS_BOLD     2;
Constant OS_ITALIC   3;
Constant OS_FIXED    4;
Constant OS_VARIABLE 5;

! The output system number of the engine's channels ("@setiosys 2", the window
! library's number, is a fault on this engine).
Constant IOSYS_CHANNELS 20;

! Library routines replaced by ChannelsLib.h: start-up and windows, line and key
! input, the status line, quote boxes, menus, case mapping, the banner, saving,
! restoring, restarting, transcripts, the end of the game, printing into a
! buffer and the styled score notice.
Replace GGInitialise;
Replace GGRecoverObjects;
Replace KeyboardPrimitive;
Replace KeyCharPrimitive;
Replace KeyDelay;
Replace DrawStatusLine;
Replace StatusLineHeight;
Replace Box__Routine;
Replace ClearScreen;
Replace MoveCursor;
Replace MainWindow;
Replace ScreenWidth;
Replace ScreenHeight;
Replace SetColour;
Replace DoMenu;
Replace LowerCase;
Replace UpperCase;
Replace Banner;
Replace YesOrNo;
Replace SaveSub;
Replace RestoreSub;
Replace RestartSub;
Replace ScriptOnSub;
Replace ScriptOffSub;
Replace CommandsOnSub;
Replace CommandsOffSub;
Replace CommandsReadSub;
Replace GameEpilogue;
Replace AfterGameOver;
Replace PrintAnyToArray;
Replace NotifyTheScore;

! ------------------------------------------------------------------------------
!   The maker call
! ------------------------------------------------------------------------------

[ LumoCall sel a b res;
    @"S4:4096" sel a b res;
    return res;
];

! Selects the channel that printing goes to. Selecting a channel other than
! Main empties it, so each of them holds only its latest text of the turn.
[ SelectChannel ch;
    LumoCall(LUMO_CHANNEL, ch);
];

[ SetOutputStyle st;
    LumoCall(LUMO_SETSTYLE, st);
];

[ EnableFilter flag;
    LumoCall(LUMO_ENABLEFILTER, flag);
];

! Delivers the turn's output and waits for one key; the result is its character.
[ ReadKeyCode;
    return LumoCall(LUMO_READKEY);
];

! Delivers the turn's output and waits for a line. The buffer holds a length
! word and then `len` characters; the engine writes the full length of the
! typed line, which may exceed the room, so it is clamped to the buffer.
[ ReadLineInto buf len;
    LumoCall(LUMO_READLINE, buf, len);
    if (buf-->0 > len) buf-->0 = len;
    return buf-->0;
];

[ StyleRoman;    SetOutputStyle(OS_ROMAN); ];
[ StyleBold;     SetOutputStyle(OS_BOLD); ];
[ StyleItalic;   SetOutputStyle(OS_ITALIC); ];
[ StyleFixed;    SetOutputStyle(OS_FIXED); ];
[ StyleVariable; SetOutputStyle(OS_VARIABLE); ];

! Printing rules: print (strong) "text", (emph) "text", (mono) "text".
[ strong s; StyleBold(); print (string) s; StyleRoman(); ];
[ emph s;   StyleItalic(); print (string) s; StyleRoman(); ];
[ mono s;   StyleFixed(); print (string) s; StyleVariable(); ];

! A batch separator for the main text: the player cuts the turn's main text at
! each "~" into separate markup batches. It is written with the markup filter
! off and only between paragraphs, so that every batch holds whole paragraphs.
[ BatchBreak;
    new_line; new_line;
    EnableFilter(false);
    print (char) 126;
    EnableFilter(true);
];
