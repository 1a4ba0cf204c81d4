; The media library's item dialog: the category's items on the left (a click shows the item, a
; double click opens it), the selected item's picture with its caption on the right (a click on
; the picture opens the item), its related entries below, one a row (three fit); Fechar or a
; click outside the dialog closes it. "Dica" above the caption says how the item chosen opens.
; "ImageTreatInfo" gives the picture's box beside a caption and without one.
(table
  ("Class" "MidiaHFDialog")
  ("HelpContext" 4)
  ("Origin X" 40)
  ("Origin Y" 60)
  ("Background Image" "middlg.bmp")
  ("ImageTreatInfo" (table ("MaxFotoWidth" 200) ("MaxFotoHeight" 110) ("MaxWidth" 270) ("MaxHeight" 150)))
  ; The category's title over the band, as the media home gives it ("Images").
  ("SelPhoto" (control ("Class" "Bitmap") ("Name" "SelPhoto") ("X" 2) ("Y" 2)))
  ("MidiaList" (control ("Class" "VLListBox") ("Name" "MidiaList") ("Hot Spot" (rect 14 62 230 236))
    ("ScrollBit" "sbfaixa.bmp") ("UpArrowImage" "sbcima.bmp") ("DownArrowImage" "sbbaixo.bmp")
    ("UpArrowHighlight" "sbcima_on.bmp") ("DownArrowHighlight" "sbbaixo_on.bmp") ("ThumbImage" "sbcursor.bmp") ("ThumbHighlight" "sbcursor_on.bmp")
    ("dbID" 1) ("Font" (font "Arial" 12 0)) ("DrawBorder" true) ("SingleClickNotify" true)
    ("BackgroundColor" 16777215) ("TextColor" 0) ("SelectionColor" 6309912) ("SelectionTextColor" 16777215)))
  ("Legenda" (control ("Class" "TextView") ("Name" "Legenda") ("StrippedRTF" true) ("HyperLink" true) ("Hot Spot" (rect 262 66 280 156))
    ("Font" (font "Arial" 12 0)) ("BackgroundColor" -1) ("Text" "")))
  ("Dica" (control ("Class" "StaticText") ("Name" "Dica") ("TextRegion" (rect 260 40 286 18)) ("Text" " ")
    ("Font" (font "Arial" 13 2)) ("Foreground Color" 4206608) ("Background Color" -1) ("Save Background" true)))
  ("Verbetes" (control ("Class" "TextView") ("Name" "Verbetes") ("StrippedRTF" true) ("HyperLink" true) ("Hot Spot" (rect 262 246 280 52))
    ("Font" (font "Arial" 11 0)) ("BackgroundColor" -1) ("Text" "")))
  ("Fechar" (control ("Class" "Button") ("Name" "Fechar") ("Action" "close") ("Hot Spot" (rect 424 314 120 32))
    ("UpImage" "btfechar_up.bmp") ("DownImage" "btfechar_down.bmp") ("RolloverImage" "btfechar_over.bmp")))
  ; The list takes the keys when the screen opens (and with Tab).
  ("TabStopList" (list (reference "MidiaList")))
  ("Control List" (list (reference "SelPhoto") (reference "MidiaList") (reference "Legenda") (reference "Dica") (reference "Verbetes") (reference "Fechar"))))
