; The tour browser of the entries home: a click on a tour shows its entries; a double click on an
; entry opens it on the entry page, which then steps through the tour. A press outside the box
; closes it.
(table
  ("Class" "VBDialogHF")
  ("HelpContext" 12)
  ("Origin X" 110)
  ("Origin Y" 90)
  ("Background Image" "roteirosler.bmp")
  ("Roteiros" (control ("Class" "PQListBox") ("Name" "Roteiros") ("Hot Spot" (rect 16 58 168 224))
    ("ScrollBit" "sbfaixa.bmp") ("UpArrowImage" "sbcima.bmp") ("DownArrowImage" "sbbaixo.bmp")
    ("UpArrowHighlight" "sbcima_on.bmp") ("DownArrowHighlight" "sbbaixo_on.bmp") ("ThumbImage" "sbcursor.bmp") ("ThumbHighlight" "sbcursor_on.bmp")
    ("Font" (font "Arial" 13 0)) ("SingleClickNotify" true) ("SelectionColor" 16711680) ("SelectionTextColor" 16777215)))
  ("VBListBox" (control ("Class" "VLListBox") ("Name" "VBListBox") ("dbID" 0) ("Hot Spot" (rect 196 58 208 224))
    ("ScrollBit" "sbfaixa.bmp") ("UpArrowImage" "sbcima.bmp") ("DownArrowImage" "sbbaixo.bmp")
    ("UpArrowHighlight" "sbcima_on.bmp") ("DownArrowHighlight" "sbbaixo_on.bmp") ("ThumbImage" "sbcursor.bmp") ("ThumbHighlight" "sbcursor_on.bmp")
    ("Font" (font "Arial" 13 0)) ("SelectionColor" 16711680) ("SelectionTextColor" 16777215)))
  ; Tab goes from list to list; the first takes the keys when the screen opens.
  ("TabStopList" (list (reference "Roteiros") (reference "VBListBox")))
  ("Control List" (list (reference "Roteiros") (reference "VBListBox"))))
