# The annotation page, its ROI label list and label rows.
