! ==============================================================================
!   infglk.h of the channel library.
!
!   The standard library's parser includes a file of this name for the window
!   library's calls and constants. This engine has no window library, so the
!   names the library still uses after ChannelsLib.h's replacements are defined
!   here: styles and case mapping through the maker call, and everything that
!   would need a window, a stream or a file as a harmless stand-in that answers
!   "nothing there".
! ==============================================================================

System_file;

Constant style_Normal       0;
Constant style_Emphasized   1;
Constant style_Preformatted 2;
Constant style_Header       3;
Constant style_Subheader    4;
Constant style_Alert        5;
Constant style_Note         6;
Constant style_BlockQuote   7;
Constant style_Input        8;
Constant style_User1        9;
Constant style_User2       10;

Constant gestalt_Sound      8;
Constant gestalt_GarglkText $1100;

! Headers, subheaders and alerts are bold; the quieter styles are italic; the
! preformatted style is fixed pitch. Normal ends all of them.
[ glk_set_style st;
    switch (st) {
      style_Header, style_Subheader, style_Alert:
        SetOutputStyle(OS_BOLD);
      style_Emphasized, style_Note, style_BlockQuote:
        SetOutputStyle(OS_ITALIC);
      style_Preformatted:
        SetOutputStyle(OS_FIXED);
      default:
        SetOutputStyle(OS_ROMAN);
        SetOutputStyle(OS_VARIABLE);
    }
];

[ glk_char_to_lower c; return LumoCall(LUMO_TOLOWER, c); ];
[ glk_char_to_upper c; return LumoCall(LUMO_TOUPPER, c); ];

[ glk_put_char c; print (char) c; ];

[ glk_put_buffer buf len i;
    for (i = 0 : i < len : i++) print (char) buf->i;
];

! No windows, streams, files or sound channels exist: every query finds none.
! (Glulx drops arguments beyond a routine's locals, so the stand-ins name none.)
[ glk_gestalt; return 0; ];
[ glk_window_iterate; return 0; ];
[ glk_stream_iterate; return 0; ];
[ glk_fileref_iterate; return 0; ];
[ glk_schannel_iterate; return 0; ];
[ glk_window_get_parent; return 0; ];
[ glk_window_get_type; return 0; ];
[ glk_window_get_stream; return 0; ];
[ glk_window_get_echo_stream; return 0; ];
[ glk_stream_close; ];
[ glk_window_close; ];
[ glk_window_clear; ];
[ glk_set_window; ];
