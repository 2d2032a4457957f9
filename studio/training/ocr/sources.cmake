# OCR pictures and templates, and the OCR annotation dialogs.
target_sources(studio_training PRIVATE
)
