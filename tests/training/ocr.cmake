# OCR pictures and templates, and the OCR annotation dialogs.
