# Stand-in for pywin32's win32com package: only win32com.client is used.
