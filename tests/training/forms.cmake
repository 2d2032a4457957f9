# Form descriptions and form controls of the training dialogs, and the parameter dialog.
