// Linux back-ends of the platform interfaces live beside this file.
