# Stand-in for pywin32's pythoncom: the marker of an argument left out.
class _Missing(object):
    def __repr__(self):
        return "pythoncom.Missing"


Missing = _Missing()
