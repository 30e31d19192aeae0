' Stand-in for the host's automation server. A test script puts New MockApp,
' New MockActionDescriptor, New MockActionList and New MockActionReference in
' place of the CreateObject calls of a block; the rest of the block runs as
' written.
'
' ExecuteAction prints the event as one line of JSON in the session format,
' with every string given as its UTF-16 units ({"u": [...]}: Asc of each
' ASCII character, the code of each ChrW or Chr) and every double as its exact
' binary parts ({"d": [negative, high, low, exponent]}, value = (high * 2^26 +
' low) * 2^exponent), so that neither
' the console's code page nor CStr's fifteen digits can change what the
' checker sees. The mock raises an error on any argument it would not expect
' from a correct block.
Option Explicit

Dim twOutput, twBlock, twEvents, twPwned, twErrNumber, twErrText
Dim twIdByText, twJsonById, twNextStringId, twNextOddId
twOutput = ""
twNextStringId = 4096
twNextOddId = -1
' Ids that are not packed codes: the text they came from ("s" or "c" and its
' codes) to the id, and the id (as text) to its JSON.
Set twIdByText = CreateObject("Scripting.Dictionary")
Set twJsonById = CreateObject("Scripting.Dictionary")

Sub twPrint(text)
    If Len(twOutput) > 0 Then twOutput = twOutput & vbLf
    twOutput = twOutput & text
End Sub

Sub twFlush()
    If Len(twOutput) > 0 Then WScript.Echo twOutput
    twOutput = ""
End Sub

Sub twFail(message)
    Err.Raise 1001, "mock", message
End Sub

' Wine's VBScript has no ChrW (a real engine has). In its place a marker that
' carries the code through concatenation: twOpen, the code in decimal, twClose
' (the two are the raw control bytes 1 and 2, which a block never holds as
' such: its controls are Chr terms). Chr is replaced the same way, for the
' codes below 0x80 alone: above that Chr means a different character in every
' code page, and a block must use ChrW there. So every unit that a block
' joins in by its code stays a marker, and only the quoted pieces and the vb
' constants are plain (ASCII) characters; twCodes reads both back.
Const twOpen = ""
Const twClose = ""

' Both are called once a unit for large values, in an engine that takes
' several microseconds for each test: ChrW checks nothing here, and what it
' was given is checked where the codes are read (an integer from 0 to 65535,
' else the block fails); Chr only refuses codes above 127.
Function ChrW(code)
    ChrW = twOpen & code & twClose
End Function

Function Chr(code)
    If code > 127 Then twFail "Chr of " & code & ": above 127 its character depends on the code page"
    Chr = twOpen & code & twClose
End Function

' The units of a text as decimal codes joined by commas. Neighbouring
' markers are joined first, in one replacement; a text of markers alone (raw
' data) is then the list itself. Otherwise each stretch of plain characters
' gives its Asc codes, one piece between two stretches of markers at a time.
Function twCodeText(text)
    Dim joined, middle, parts, k, at, plain, j, codes, last
    If Len(text) = 0 Then
        twCodeText = ""
        Exit Function
    End If
    joined = Replace(text, twClose & twOpen, ",")
    If Left(joined, 1) = twOpen And Right(joined, 1) = twClose Then
        middle = Mid(joined, 2, Len(joined) - 2)
        If InStr(middle, twOpen) = 0 And InStr(middle, twClose) = 0 Then
            If InStr(middle, ",,") > 0 Or Left(middle, 1) = "," Or Right(middle, 1) = "," Then twFail "a ChrW marker without a code"
            twCodeText = middle
            Exit Function
        End If
    End If
    ' Each piece but the last: plain characters, then the start of a stretch
    ' of markers and their codes; the last: plain characters alone.
    parts = Split(joined, twClose)
    last = UBound(parts)
    For k = 0 To last
        at = InStr(parts(k), twOpen)
        If k = last Then
            If at > 0 Then twFail "a ChrW marker without its end"
            at = Len(parts(k)) + 1
        ElseIf at = 0 Then
            twFail "a ChrW marker without its start"
        End If
        If at = 1 Then
            parts(k) = Mid(parts(k), 2)
        Else
            plain = Left(parts(k), at - 1)
            ReDim codes(Len(plain) - 1)
            For j = 1 To Len(plain)
                codes(j - 1) = Asc(Mid(plain, j, 1))
            Next
            If at <= Len(parts(k)) Then
                parts(k) = twJoin(codes, ",") & "," & Mid(parts(k), at + 1)
            Else
                parts(k) = twJoin(codes, ",")
            End If
        End If
    Next
    ' The last piece is empty when the text ends in a marker.
    If Len(parts(last)) = 0 Then ReDim Preserve parts(last - 1)
    twCodeText = twJoin(parts, ",")
End Function

Function twCodes(text)
    twCodes = "[" & twCodeText(text) & "]"
End Function

' Joins the items of an array with `delimiter` by merging neighbours pairwise,
' so that each character is copied once per round: n log n for n items, where
' appending one item after another would copy the growing result each time.
Function twJoin(items, delimiter)
    Dim work, n, m, i
    n = UBound(items) - LBound(items) + 1
    If n <= 0 Then
        twJoin = ""
        Exit Function
    End If
    ReDim work(n - 1)
    For i = 0 To n - 1
        work(i) = CStr(items(LBound(items) + i))
    Next
    Do While n > 1
        m = 0
        For i = 0 To n - 1 Step 2
            If i + 1 < n Then
                work(m) = work(i) & delimiter & work(i + 1)
            Else
                work(m) = work(i)
            End If
            m = m + 1
        Next
        n = m
    Loop
    twJoin = work(0)
End Function

' >>> stand-in Join
' Wine 8's VBScript has no Join either; the blocks join the parts of a large
' value with it. The test script leaves this out where the engine has its own.
Function Join(items, delimiter)
    If Not IsArray(items) Then twFail "Join of a non-array, VarType " & VarType(items)
    If VarType(delimiter) <> vbString Then twFail "Join with a delimiter of VarType " & VarType(delimiter)
    Join = twJoin(items, delimiter)
End Function
' <<< stand-in Join

Function twString(value, what)
    If VarType(value) <> vbString Then twFail what & " is not a string but VarType " & VarType(value)
    twString = "{""u"":" & twCodes(value) & "}"
End Function

Function twIsNumber(value)
    Select Case VarType(value)
        Case vbInteger, vbLong, vbSingle, vbDouble, vbCurrency, vbByte
            twIsNumber = True
        Case Else
            twIsNumber = False
    End Select
End Function

' --- type ids ----------------------------------------------------------------

Sub twRegister(key, id, json)
    twIdByText.Add key, id
    twJsonById.Add CStr(id), json
End Sub

' Packed codes are unpacked once and kept with the registered ids.
Function twTypeId(id, what)
    Dim rest, codes(3), i, key
    If Not twIsNumber(id) Then twFail what & " is not a type id but VarType " & VarType(id)
    key = CStr(id)
    If twJsonById.Exists(key) Then
        twTypeId = twJsonById.Item(key)
        Exit Function
    End If
    If id < 16777216 Or id > 4294967295 Or Int(id) <> id Then
        twFail what & " " & id & " did not come from CharIDToTypeID or StringIDToTypeID"
    End If
    rest = CDbl(id)
    For i = 3 To 0 Step -1
        codes(i) = rest - Int(rest / 256) * 256
        rest = Int(rest / 256)
    Next
    twTypeId = "{""char"":[" & codes(0) & "," & codes(1) & "," & codes(2) & "," & codes(3) & "]}"
    twJsonById.Add key, twTypeId
End Function

' --- values ------------------------------------------------------------------

Function twInteger(value, what)
    If Not twIsNumber(value) Then twFail what & " is not a number but VarType " & VarType(value)
    If Int(value) <> value Or value < -2147483648 Or value > 2147483647 Then
        twFail what & " is not a 32-bit integer: " & value
    End If
    twInteger = CStr(value)
End Function

Function twDouble(value, what)
    Dim m, exponent, high, negative
    If Not twIsNumber(value) Then twFail what & " is not a number but VarType " & VarType(value)
    m = CDbl(value)
    negative = 0
    If m < 0 Then
        negative = 1
        m = -m
    End If
    ' Scaling by powers of two is exact. Big steps first, while they keep the
    ' value an integer (at 2^73 and above a double is a multiple of 2^21) or
    ' below 2^53 (from under 2^32); then single steps.
    exponent = 0
    Do While m >= 9444732965739290427392
        m = m / 1048576
        exponent = exponent + 20
    Loop
    Do While m >= 9007199254740992
        m = m / 2
        exponent = exponent + 1
    Loop
    Do While m <> Int(m) And m < 4294967296
        m = m * 1048576
        exponent = exponent - 20
    Loop
    Do While m <> Int(m)
        m = m * 2
        exponent = exponent - 1
    Loop
    high = Int(m / 67108864)
    twDouble = "{""d"":[" & negative & "," & CStr(high) & "," & CStr(m - high * 67108864) & "," & exponent & "]}"
End Function

Function twBoolean(value, what)
    If VarType(value) <> vbBoolean Then twFail what & " is not a boolean but VarType " & VarType(value)
    If value Then twBoolean = "true" Else twBoolean = "false"
End Function

Function twData(value)
    If VarType(value) <> vbString Then twFail "data is not a string but VarType " & VarType(value)
    twData = twCodes(value)
End Function

Function twOwned(value, className, what)
    If Not IsObject(value) Then twFail what & " is not an object but VarType " & VarType(value)
    ' Wine's TypeName calls every class instance "Object"; each mock class
    ' names itself instead.
    If value.twClass() <> className Then twFail what & " is a " & value.twClass() & ", not a " & className
    twOwned = value.twJson()
End Function

' --- the application ---------------------------------------------------------

Class MockApp
    ' As the host does: four characters of 8 bits, the first most significant.
    Public Function CharIDToTypeID(text)
        Dim key, codes, packable, i
        If VarType(text) <> vbString Then twFail "CharIDToTypeID of VarType " & VarType(text)
        codes = Split(twCodeText(text), ",")
        packable = UBound(codes) = 3
        If packable Then
            For i = 0 To 3
                codes(i) = CLng(codes(i))
                If codes(i) < 0 Or codes(i) > 255 Then packable = False
            Next
        End If
        If packable Then
            CharIDToTypeID = ((CDbl(codes(0)) * 256 + codes(1)) * 256 + codes(2)) * 256 + codes(3)
            Exit Function
        End If
        key = "c" & twCodes(text)
        If Not twIdByText.Exists(key) Then
            twRegister key, twNextOddId, "{""char"":" & twCodes(text) & "}"
            twNextOddId = twNextOddId - 1
        End If
        CharIDToTypeID = twIdByText.Item(key)
    End Function

    Public Function StringIDToTypeID(text)
        Dim key
        If VarType(text) <> vbString Then twFail "StringIDToTypeID of VarType " & VarType(text)
        key = "s" & twCodes(text)
        If Not twIdByText.Exists(key) Then
            twRegister key, twNextStringId, "{""string"":" & twString(text, "id") & "}"
            twNextStringId = twNextStringId + 1
        End If
        StringIDToTypeID = twIdByText.Item(key)
    End Function

    Public Sub ExecuteAction(eventId, descriptor, dialogMode)
        Dim json
        If twEvents > 0 Then twFail "a second ExecuteAction in one block"
        If Not twIsNumber(dialogMode) Then twFail "dialog mode is VarType " & VarType(dialogMode)
        If dialogMode <> 3 Then twFail "ExecuteAction with dialog mode " & dialogMode
        json = "{""event"":" & twTypeId(eventId, "event")
        ' An omitted argument arrives as an error value.
        If VarType(descriptor) <> vbError Then
            json = json & ",""descriptor"":" & twOwned(descriptor, "MockActionDescriptor", "descriptor")
        End If
        twPrint "TW EVENT " & twBlock & " " & json & "}"
        twEvents = twEvents + 1
    End Sub
End Class

' --- descriptors and lists ---------------------------------------------------

' Wine's VBScript refuses several fields in one Private line, the # type
' suffix and arrays declared with (), and crashes on ReDim after Dim a():
' fields stand one a line and arrays are plain variables sized by ReDim.
'
' One entry per key; a second put under a key replaces the first in its place.
' Entries are serialised when they are put, as the host copies them then.
Class MockActionDescriptor
    Private keys
    Private entries
    Private count

    Private Sub Class_Initialize()
        count = 0
        ReDim keys(8)
        ReDim entries(8)
    End Sub

    Public Function twClass()
        twClass = "MockActionDescriptor"
    End Function

    Public Function twJson()
        Dim i, json
        json = "["
        For i = 0 To count - 1
            If i > 0 Then json = json & ","
            json = json & entries(i)
        Next
        twJson = json & "]"
    End Function

    Private Sub twPut(key, typeCode, rest)
        Dim keyJson, entry, i
        keyJson = twTypeId(key, "key")
        entry = "{""key"":" & keyJson & ",""type"":""" & typeCode & """" & rest & "}"
        For i = 0 To count - 1
            If keys(i) = keyJson Then
                entries(i) = entry
                Exit Sub
            End If
        Next
        If count > UBound(keys) Then
            ReDim Preserve keys(count * 2)
            ReDim Preserve entries(count * 2)
        End If
        keys(count) = keyJson
        entries(count) = entry
        count = count + 1
    End Sub

    Public Sub PutInteger(key, value)
        twPut key, "long", ",""value"":" & twInteger(value, "integer")
    End Sub
    Public Sub PutDouble(key, value)
        twPut key, "doub", ",""value"":" & twDouble(value, "double")
    End Sub
    Public Sub PutUnitDouble(key, unit, value)
        twPut key, "UntF", ",""unit"":" & twTypeId(unit, "unit") & ",""value"":" & twDouble(value, "double")
    End Sub
    Public Sub PutBoolean(key, value)
        twPut key, "bool", ",""value"":" & twBoolean(value, "boolean")
    End Sub
    Public Sub PutString(key, value)
        twPut key, "TEXT", ",""value"":" & twString(value, "text")
    End Sub
    Public Sub PutEnumerated(key, enumType, value)
        twPut key, "enum", ",""enumType"":" & twTypeId(enumType, "enumeration type") & _
            ",""value"":" & twTypeId(value, "enumeration value")
    End Sub
    Public Sub PutReference(key, reference)
        twPut key, "obj ", ",""value"":" & twOwned(reference, "MockActionReference", "reference")
    End Sub
    Public Sub PutObject(key, classId, descriptor)
        twPut key, "Objc", ",""class"":" & twTypeId(classId, "class") & _
            ",""value"":" & twOwned(descriptor, "MockActionDescriptor", "object")
    End Sub
    Public Sub PutClass(key, classId)
        twPut key, "type", ",""value"":" & twTypeId(classId, "class")
    End Sub
    Public Sub PutList(key, list)
        twPut key, "VlLs", ",""value"":" & twOwned(list, "MockActionList", "list")
    End Sub
    Public Sub PutPath(key, path)
        twPut key, "alis", ",""value"":" & twString(path, "path")
    End Sub
    Public Sub PutData(key, data)
        twPut key, "tdta", ",""value"":" & twData(data)
    End Sub
End Class

Class MockActionList
    Private items
    Private count

    Private Sub Class_Initialize()
        count = 0
        ReDim items(8)
    End Sub

    Public Function twClass()
        twClass = "MockActionList"
    End Function

    Public Function twJson()
        Dim i, json
        json = "["
        For i = 0 To count - 1
            If i > 0 Then json = json & ","
            json = json & items(i)
        Next
        twJson = json & "]"
    End Function

    Private Sub twPut(typeCode, rest)
        If count > UBound(items) Then ReDim Preserve items(count * 2)
        items(count) = "{""type"":""" & typeCode & """" & rest & "}"
        count = count + 1
    End Sub

    Public Sub PutInteger(value)
        twPut "long", ",""value"":" & twInteger(value, "integer")
    End Sub
    Public Sub PutDouble(value)
        twPut "doub", ",""value"":" & twDouble(value, "double")
    End Sub
    Public Sub PutUnitDouble(unit, value)
        twPut "UntF", ",""unit"":" & twTypeId(unit, "unit") & ",""value"":" & twDouble(value, "double")
    End Sub
    Public Sub PutBoolean(value)
        twPut "bool", ",""value"":" & twBoolean(value, "boolean")
    End Sub
    Public Sub PutString(value)
        twPut "TEXT", ",""value"":" & twString(value, "text")
    End Sub
    Public Sub PutEnumerated(enumType, value)
        twPut "enum", ",""enumType"":" & twTypeId(enumType, "enumeration type") & _
            ",""value"":" & twTypeId(value, "enumeration value")
    End Sub
    Public Sub PutReference(reference)
        twPut "obj ", ",""value"":" & twOwned(reference, "MockActionReference", "reference")
    End Sub
    Public Sub PutObject(classId, descriptor)
        twPut "Objc", ",""class"":" & twTypeId(classId, "class") & _
            ",""value"":" & twOwned(descriptor, "MockActionDescriptor", "object")
    End Sub
    Public Sub PutClass(classId)
        twPut "type", ",""value"":" & twTypeId(classId, "class")
    End Sub
    Public Sub PutList(list)
        twPut "VlLs", ",""value"":" & twOwned(list, "MockActionList", "list")
    End Sub
    Public Sub PutPath(path)
        twPut "alis", ",""value"":" & twString(path, "path")
    End Sub
    Public Sub PutData(data)
        twPut "tdta", ",""value"":" & twData(data)
    End Sub
End Class

' --- references --------------------------------------------------------------

Class MockActionReference
    Private elements
    Private count

    Private Sub Class_Initialize()
        count = 0
        ReDim elements(8)
    End Sub

    Public Function twClass()
        twClass = "MockActionReference"
    End Function

    Public Function twJson()
        Dim i, json
        json = "["
        For i = 0 To count - 1
            If i > 0 Then json = json & ","
            json = json & elements(i)
        Next
        twJson = json & "]"
    End Function

    Private Sub twPut(form, classId, rest)
        Dim element
        element = "{""form"":""" & form & """,""class"":" & twTypeId(classId, "class") & rest & "}"
        If count > UBound(elements) Then ReDim Preserve elements(count * 2)
        elements(count) = element
        count = count + 1
    End Sub

    Public Sub PutClass(classId)
        twPut "Clss", classId, ""
    End Sub
    Public Sub PutEnumerated(classId, enumType, value)
        twPut "Enmr", classId, ",""enumType"":" & twTypeId(enumType, "enumeration type") & _
            ",""value"":" & twTypeId(value, "enumeration value")
    End Sub
    Public Sub PutIdentifier(classId, value)
        twPut "Idnt", classId, ",""value"":" & twInteger(value, "identifier")
    End Sub
    Public Sub PutIndex(classId, value)
        twPut "indx", classId, ",""value"":" & twInteger(value, "index")
    End Sub
    Public Sub PutName(classId, value)
        twPut "name", classId, ",""value"":" & twString(value, "name")
    End Sub
    Public Sub PutProperty(classId, propertyId)
        twPut "prop", classId, ",""value"":" & twTypeId(propertyId, "property")
    End Sub
    Public Sub PutOffset(classId, value)
        twPut "rele", classId, ",""value"":" & twInteger(value, "offset")
    End Sub
End Class

' --- running -----------------------------------------------------------------

' The test script calls each block's Sub between these two, under On Error
' Resume Next: the Sub has no handler of its own, so an error in it comes back
' to the caller at once and is reported here.
Sub twStart(block)
    twBlock = block
    twEvents = 0
    twPwned = False
    twErrNumber = 0
    twErrText = ""
    twPrint "TW BEGIN " & block
End Sub

Sub twStop(number, description)
    If twPwned Then
        twPrint "TW ERROR " & twBlock & " " & twCodes("a call that a text smuggled into the block ran: pwned")
    ElseIf number <> 0 Then
        twPrint "TW ERROR " & twBlock & " " & twCodes(number & " " & description)
    Else
        twPrint "TW END " & twBlock
    End If
    twFlush
End Sub

' A block too long for a Sub runs at top level under On Error Resume Next,
' with a call of this after each of its statements: the first error is kept
' for twStop and cleared, so the statements after it run as they would not in
' a Sub, but the block fails all the same.
Sub twCatch(number, description)
    If number <> 0 And twErrNumber = 0 Then
        twErrNumber = number
        twErrText = description
    End If
    Err.Clear
End Sub

' The texts of the break-out sessions call this from outside their literals
' if a literal lets them: the block fails even where the error it raises is
' swallowed.
Sub pwned()
    twPwned = True
    twFail "pwned() ran: a text broke out of its literal"
End Sub

' Trace runs call this before each statement of a failing block.
Sub twLine(line)
    twPrint "TW LINE " & twBlock & " " & line
    twFlush
End Sub
