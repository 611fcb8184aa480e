! ==============================================================================
!   ChannelsLib: the second half of the channel library. It defines the library
!   routines that Channels.h replaces, in terms of the engine's output channels
!   and maker call. Include it after the story's own code and before Grammar.
!
!   The story may define these hooks before including this file:
!     ChannelsCredits()   prints the credits (the Credits channel is selected)
!     ChannelsStatus()    called after the status line has been written, every
!                         turn; writes the story's own status channels
!     ChannelsRestored()  called after a restore or an undo, to write the
!                         channels whose texts the restored state has changed
!   and should call ChannelsMessages() first in LibraryMessages.before.
!   It is not a system file: the library skips replaced routines that are
!   defined in system files.
! ==============================================================================

Stub ChannelsCredits  0;
Stub ChannelsStatus   0;
Stub ChannelsRestored 0;

! ------------------------------------------------------------------------------
!   Start-up
! ------------------------------------------------------------------------------

[ GGInitialise;
    @setiosys IOSYS_CHANNELS 0;
    EnableFilter(true);
    SelectChannel(CH_MAIN);
    RegisterVeneer();
    ForgetWindowObjects();
];

! The veneer's routines and the values they read, so that the engine can answer
! calls to them natively. The two error numbers are texts in the veneer that a
! story cannot name; texts of our own with the same words print the same
! run-time error messages.
[ RegisterVeneer;
    LumoCall(LUMO_SETVENEER, 1, Z__Region);
    LumoCall(LUMO_SETVENEER, 2, CP__Tab);
    LumoCall(LUMO_SETVENEER, 3, OC__Cl);
    LumoCall(LUMO_SETVENEER, 4, RA__Pr);
    LumoCall(LUMO_SETVENEER, 5, RT__ChLDW);
    LumoCall(LUMO_SETVENEER, 6, Unsigned__Compare);
    LumoCall(LUMO_SETVENEER, 7, RL__Pr);
    LumoCall(LUMO_SETVENEER, 8, RV__Pr);
    LumoCall(LUMO_SETVENEER, 9, OP__Pr);
    LumoCall(LUMO_SETVENEER, 10, RT__ChSTW);
    LumoCall(LUMO_SETVENEER, 11, RT__ChLDB);
    LumoCall(LUMO_SETVENEER, 12, Meta__class);
    LumoCall(LUMO_SETVENEER, 1001, String);
    LumoCall(LUMO_SETVENEER, 1002, Routine);
    LumoCall(LUMO_SETVENEER, 1003, Class);
    LumoCall(LUMO_SETVENEER, 1004, Object);
    LumoCall(LUMO_SETVENEER, 1005, RT__Err);
    LumoCall(LUMO_SETVENEER, 1006, NUM_ATTR_BYTES);
    LumoCall(LUMO_SETVENEER, 1007, #classes_table);
    LumoCall(LUMO_SETVENEER, 1008, INDIV_PROP_START);
    LumoCall(LUMO_SETVENEER, 1009, #cpv__start);
    LumoCall(LUMO_SETVENEER, 1010, "apply 'ofclass' for");
    LumoCall(LUMO_SETVENEER, 1011, "read");
];

! The library keeps window and stream ids in these globals; none exist here.
[ ForgetWindowObjects;
    gg_mainwin = 0;
    gg_statuswin = 0;
    gg_quotewin = 0;
    gg_scriptfref = 0;
    gg_scriptstr = 0;
    gg_savestr = 0;
    gg_statuswin_cursize = 0;
    gg_commandstr = 0;
    gg_command_reading = false;
];

! Called by the library after a restore and after an undo.
[ GGRecoverObjects;
    ForgetWindowObjects();
    ChannelsRestored();
];

! ------------------------------------------------------------------------------
!   Input
! ------------------------------------------------------------------------------

! Every line request is preceded by the prompt on its own channel.
[ KeyboardPrimitive a_buffer a_table;
    SelectChannel(CH_PROMPT);
    print ">";
    SelectChannel(CH_MAIN);
    ReadLineInto(a_buffer, INPUT_BUFFER_LEN - WORDSIZE);
    Tokenise__(a_buffer, a_table);
];

[ KeyCharPrimitive;
    return ReadKeyCode();
];

! There are no timed events: a delay waits for the key alone.
[ KeyDelay;
    return ReadKeyCode();
];

! A question answered by one key, Y or N.
[ YesOrNo k;
    for (::) {
        k = LowerCase(ReadKeyCode());
        if (k == 'y') { print "Yes.^"; rtrue; }
        if (k == 'n') { print "No.^"; rfalse; }
        L__M(##Quit, 1); print " (Y/N)^";
    }
];

! ------------------------------------------------------------------------------
!   The status line, screen and menus
! ------------------------------------------------------------------------------

[ DrawStatusLine;
    if (location == nothing || parent(player) == nothing) return;
    SelectChannel(CH_LOCATION);
    if (location == thedark) print (name) location;
    else {
        FindVisibilityLevels();
        if (visibility_ceiling == location) print (name) location;
        else print (The) visibility_ceiling;
    }
    SelectChannel(CH_SCORE);
    if (sys_statusline_flag) {
        print (string) TIME__TX;
        LanguageTimeOfDay(sline1, sline2);
    }
    else print (string) SCORE__TX, sline1, "  ", (string) MOVES__TX, sline2;
    SelectChannel(CH_MAIN);
    ChannelsStatus();
];

[ StatusLineHeight; ];
[ ClearScreen; ];
[ MoveCursor; ];
[ MainWindow; ];
[ SetColour; ];
[ ScreenWidth; return 80; ];
[ ScreenHeight; return 25; ];

! A quote box becomes a fixed-pitch paragraph of the main text.
[ Box__Routine maxwid arr ix;
    maxwid = 0;
    new_line; new_line;
    StyleFixed();
    for (ix = 0 : ix < arr-->0 : ix++) {
        print (string) arr-->(ix + 1);
        new_line;
    }
    StyleVariable();
    new_line;
];

[ DoMenu menu_choices EntryR ChoiceR;
    LowKey_Menu(menu_choices, EntryR, ChoiceR);
];

! ------------------------------------------------------------------------------
!   Case mapping and the banner
! ------------------------------------------------------------------------------

[ LowerCase c; return LumoCall(LUMO_TOLOWER, c); ];
[ UpperCase c; return LumoCall(LUMO_TOUPPER, c); ];

! The title and the credits have channels of their own. Asked for later (by
! "version"), the banner is also printed in the main text.
[ Banner i;
    SelectChannel(CH_TITLE);
    print (string) Story;
    SelectChannel(CH_CREDITS);
    ChannelsCredits();
    SelectChannel(CH_MAIN);
    if (before_first_turn) return;
    new_line; new_line;
    print (strong) Story;
    new_line;
    if (Headline) print (string) Headline;
    print (string) RELEASE__TX;
    @aloads ROM_GAMERELEASE 0 i;
    print i, " / ", (string) SERNUM__TX;
    for (i = 0 : i < 6 : i++) print (char) ROM_GAMESERIAL->i;
    print " / ", (string) INFORMV__TX; inversion;
    print (string) LIBRARYV__TX, (string) LibRelease;
    new_line;
];

! ------------------------------------------------------------------------------
!   Saving, restoring, restarting, transcripts
! ------------------------------------------------------------------------------

! The engine asks the player for the stream; the stream operand is not used.
[ SaveSub res;
    @save 0 res;
    if (res == -1) {
        ! Execution arrives here again when this state is restored.
        GGRecoverObjects();
        if (AfterRestore() == 1) return LibraryExtensions.RunAll(ext_afterrestore);
        return L__M(##Restore, 2);
    }
    if (res == 0) {
        if (AfterSave() == 1) return LibraryExtensions.RunAll(ext_aftersave);
        return L__M(##Save, 2);
    }
    L__M(##Save, 1);
];

! A successful restore continues after the save that made the state.
[ RestoreSub res;
    @restore 0 res;
    if (res) L__M(##Restore, 1);
];

[ RestartSub;
    L__M(##Restart, 1);
    if (YesOrNo()) { @restart; L__M(##Restart, 2); }
];

! The book keeps its own transcript; the story writes no files.
[ ScriptOnSub;     L__M(##ScriptOn, 3); ];
[ ScriptOffSub;    L__M(##ScriptOff, 1); ];
[ CommandsOnSub;   L__M(##CommandsOn, 4); ];
[ CommandsOffSub;  L__M(##CommandsOff, 2); ];
[ CommandsReadSub; L__M(##CommandsRead, 4); ];

! ------------------------------------------------------------------------------
!   The end of the game: the death text and its question on the Death channel
! ------------------------------------------------------------------------------

[ GameEpilogue;
    if (score ~= last_score) {
        if (notify_mode == 1) NotifyTheScore();
        last_score = score;
    }
    Epilogue();
    ScoreSub();
    DisplayStatus();
    AfterGameOver();
];

! The score notice is a paragraph of its own, in italic.
[ NotifyTheScore;
    new_line; new_line;
    StyleItalic();
    print "[";
    L__M(##Miscellany, 50, score - last_score);
    print ".]";
    StyleRoman();
    new_line;
];

[ DeathText;
    switch (deadflag) {
      1: L__M(##Miscellany, 3);
      2: L__M(##Miscellany, 4);
      default:
        print " ";
        if (DeathMessage() == false) LibraryExtensions.RunAll(ext_deathmessage);
        print " ";
    }
];

! The Death channel is not filtered: its paragraphs are written as markup.
[ AfterGameOver k;
    SelectChannel(CH_DEATH);
    print "<paragraph><Bold>***";
    DeathText();
    print "***</Bold></paragraph>";
    print "<paragraph>Would you like to RESTART, UNDO the last move or QUIT?",
          " Press R, U or Q.</paragraph>";
    SelectChannel(CH_MAIN);
    for (::) {
        k = LowerCase(ReadKeyCode());
        if (k == 'q') quit;
        if (k == 'r') @restart;
        ! A successful undo continues inside the turn it takes back.
        if (k == 'u') PerformUndo();
        print "Please press R to restart, U to undo the last move or Q to quit.^";
    }
];

! ------------------------------------------------------------------------------
!   Printing into a buffer, through the Filter output system
! ------------------------------------------------------------------------------

Global pta_array;
Global pta_length;
Global pta_count;

[ PrintAnyToArrayChar c;
    if (pta_count < pta_length) pta_array->pta_count = c;
    pta_count++;
];

! Prints anything PrintAnything can print into `arr` (at most `arrlen` bytes)
! and returns the full length of the text, as a memory stream would.
[ PrintAnyToArray _vararg_count arr arrlen oldsys oldrock oldarray oldlength oldcount len;
    @copy sp arr;
    @copy sp arrlen;
    _vararg_count = _vararg_count - 2;
    @getiosys oldsys oldrock;
    oldarray = pta_array; oldlength = pta_length; oldcount = pta_count;
    pta_array = arr; pta_length = arrlen; pta_count = 0;
    @setiosys 1 PrintAnyToArrayChar;
    @call PrintAnything _vararg_count 0;
    @setiosys oldsys oldrock;
    len = pta_count;
    pta_array = oldarray; pta_length = oldlength; pta_count = oldcount;
    return len;
];

! ------------------------------------------------------------------------------
!   Library messages
! ------------------------------------------------------------------------------

! Call first from LibraryMessages.before; true when the message is handled.
[ ChannelsMessages;
    switch (sw__var) {
      ##Prompt:
        ! The prompt has its own channel (KeyboardPrimitive).
        rtrue;
      ##Quit:
        if (lm_n == 2) { print "Are you sure you want to quit? (Y/N) "; rtrue; }
      ##Restart:
        if (lm_n == 1) { print "Are you sure you want to restart? (Y/N) "; rtrue; }
    }
    rfalse;
];
