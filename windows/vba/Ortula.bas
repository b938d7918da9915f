Attribute VB_Name = "Ortula"
' Ortula -- the ortula geodetic coordinate library for VBA and Visual Basic 6.
'
' One module for 64-bit Office (VBA7, ORTULA64.DLL), 32-bit Office (VBA7 or
' older VBA, ORTULA32.DLL) and Visual Basic 6 (ORTULA32.DLL): import it
' unchanged (VBA editor: File > Import File...).  The compiler constants
' VBA7 and Win64 choose the declarations; VB6 and Office before 2010 know
' neither and take the plain 32-bit ones.
'
' Where the DLL goes
' ------------------
' A Declare names the DLL without a folder, so Windows looks for it in the
' folder of the program (the folder of EXCEL.EXE, or of your VB6 program),
' the system folders, the current folder and the folders on PATH.  Either
' put ORTULA64.DLL (64-bit Office) or ORTULA32.DLL (32-bit Office, VB6)
' into one of those, or keep it next to the workbook and call, once before
' anything else,
'
'     OrtulaUseDll ThisWorkbook.Path
'
' which loads the DLL from that folder; the Declares below then find it
' already loaded.  A 64-bit Office cannot load ORTULA32.DLL, nor a 32-bit
' one ORTULA64.DLL: the call fails with run-time error 48 or 53.
'
' 16-bit numbers
' --------------
' System numbers, angle formats, strips and the switch of bereich are
' unsigned 16-bit numbers in the DLL.  The Declares pass them as Integer,
' which is 16 bits but signed: 0 to 32767 go as they are, 32768 to 65535
' as the number minus 65536 (pass -1 for 65535).  The Ortula... wrappers
' take Long and do this themselves; only the low 16 bits count, as in the
' DLL.
'
' Texts
' -----
' fehler, version and urheber return a pointer to a zero-terminated text
' that belongs to the DLL (Windows-1252).  OrtulaText copies it into a
' String with lstrlenA and RtlMoveMemory; StrConv then reads the bytes in
' the system's ANSI code page, which is Windows-1252 on Western European
' Windows.
'
' Results and errors
' ------------------
' The wrappers return True on success and write their results through their
' ByRef arguments; on failure they return False, leave those arguments as
' they were, and OrtulaLastError gives the German text of the failure (and
' forgets it).  The worksheet functions ORTULA_GK, ORTULA_GEO and ORTULA_UTM
' return two cells, {easting, northing} or {longitude, latitude}; on
' failure the first cell is #VALUE! and the second the text of the failure.
'
' Coordinate systems: 1 geographic, 2 Gauss-Krueger 3 degree strips, 3 UTM,
' 4 Gauss-Krueger 6 degree strips, 5 BMN.  Reference systems 1 to 11
' (1 Bessel/DHDN, 4 GRS 80/ETRS 89, 5 Bessel/MGI, 10 WGS 84, ...); 0 is the
' default of the coordinate system, 99 no datum step, 100 the user datum
' of OrtulaTransPar.  See ortula32.h for the whole manual.
Option Explicit

#If VBA7 Then
#If Win64 Then
Private Declare PtrSafe Function dllTrans Lib "ORTULA64.DLL" Alias "trans" ( _
    ByVal eastIn As Double, ByVal northIn As Double, _
    ByVal coordSystemIn As Integer, ByVal refSystemIn As Integer, _
    ByVal angleFormatIn As Integer, _
    ByRef eastOut As Double, ByRef northOut As Double, _
    ByVal coordSystemOut As Integer, ByVal refSystemOut As Integer, _
    ByVal angleFormatOut As Integer, ByVal strip As Integer) As Long
Private Declare PtrSafe Function dllMeritrans Lib "ORTULA64.DLL" Alias "meritrans" ( _
    ByVal eastIn As Double, ByVal northIn As Double, _
    ByRef eastOut As Double, ByRef northOut As Double, _
    ByVal coordSystem As Integer, ByVal refSystem As Integer, _
    ByVal strip As Integer) As Long
Private Declare PtrSafe Function dllDistanz Lib "ORTULA64.DLL" Alias "distanz" ( _
    ByVal longitude1 As Double, ByVal latitude1 As Double, _
    ByVal longitude2 As Double, ByVal latitude2 As Double, _
    ByRef distance As Double, _
    ByVal refSystem As Integer, ByVal angleFormatIn As Integer) As Long
Private Declare PtrSafe Function dllTranspar Lib "ORTULA64.DLL" Alias "transpar" ( _
    ByVal semiMajorAxis1 As Double, ByVal semiMinorAxis1 As Double, _
    ByVal semiMajorAxis2 As Double, ByVal semiMinorAxis2 As Double, _
    ByVal shiftX As Double, ByVal shiftY As Double, ByVal shiftZ As Double, _
    ByVal rotationX As Double, ByVal rotationY As Double, ByVal rotationZ As Double, _
    ByVal scaleFactor As Double) As Long
Private Declare PtrSafe Function dllFehler Lib "ORTULA64.DLL" Alias "fehler" () As LongPtr
Private Declare PtrSafe Function dllBereich Lib "ORTULA64.DLL" Alias "bereich" ( _
    ByVal onOff As Integer) As Long
Private Declare PtrSafe Function dllVersion Lib "ORTULA64.DLL" Alias "version" () As LongPtr
Private Declare PtrSafe Function dllUrheber Lib "ORTULA64.DLL" Alias "urheber" () As LongPtr
#Else
Private Declare PtrSafe Function dllTrans Lib "ORTULA32.DLL" Alias "trans" ( _
    ByVal eastIn As Double, ByVal northIn As Double, _
    ByVal coordSystemIn As Integer, ByVal refSystemIn As Integer, _
    ByVal angleFormatIn As Integer, _
    ByRef eastOut As Double, ByRef northOut As Double, _
    ByVal coordSystemOut As Integer, ByVal refSystemOut As Integer, _
    ByVal angleFormatOut As Integer, ByVal strip As Integer) As Long
Private Declare PtrSafe Function dllMeritrans Lib "ORTULA32.DLL" Alias "meritrans" ( _
    ByVal eastIn As Double, ByVal northIn As Double, _
    ByRef eastOut As Double, ByRef northOut As Double, _
    ByVal coordSystem As Integer, ByVal refSystem As Integer, _
    ByVal strip As Integer) As Long
Private Declare PtrSafe Function dllDistanz Lib "ORTULA32.DLL" Alias "distanz" ( _
    ByVal longitude1 As Double, ByVal latitude1 As Double, _
    ByVal longitude2 As Double, ByVal latitude2 As Double, _
    ByRef distance As Double, _
    ByVal refSystem As Integer, ByVal angleFormatIn As Integer) As Long
Private Declare PtrSafe Function dllTranspar Lib "ORTULA32.DLL" Alias "transpar" ( _
    ByVal semiMajorAxis1 As Double, ByVal semiMinorAxis1 As Double, _
    ByVal semiMajorAxis2 As Double, ByVal semiMinorAxis2 As Double, _
    ByVal shiftX As Double, ByVal shiftY As Double, ByVal shiftZ As Double, _
    ByVal rotationX As Double, ByVal rotationY As Double, ByVal rotationZ As Double, _
    ByVal scaleFactor As Double) As Long
Private Declare PtrSafe Function dllFehler Lib "ORTULA32.DLL" Alias "fehler" () As LongPtr
Private Declare PtrSafe Function dllBereich Lib "ORTULA32.DLL" Alias "bereich" ( _
    ByVal onOff As Integer) As Long
Private Declare PtrSafe Function dllVersion Lib "ORTULA32.DLL" Alias "version" () As LongPtr
Private Declare PtrSafe Function dllUrheber Lib "ORTULA32.DLL" Alias "urheber" () As LongPtr
#End If
Private Declare PtrSafe Function lstrlenA Lib "kernel32" ( _
    ByVal lpString As LongPtr) As Long
Private Declare PtrSafe Sub RtlMoveMemory Lib "kernel32" ( _
    ByRef destination As Any, ByVal source As LongPtr, ByVal length As LongPtr)
Private Declare PtrSafe Function LoadLibraryA Lib "kernel32" ( _
    ByVal lpLibFileName As String) As LongPtr
#Else
Private Declare Function dllTrans Lib "ORTULA32.DLL" Alias "trans" ( _
    ByVal eastIn As Double, ByVal northIn As Double, _
    ByVal coordSystemIn As Integer, ByVal refSystemIn As Integer, _
    ByVal angleFormatIn As Integer, _
    ByRef eastOut As Double, ByRef northOut As Double, _
    ByVal coordSystemOut As Integer, ByVal refSystemOut As Integer, _
    ByVal angleFormatOut As Integer, ByVal strip As Integer) As Long
Private Declare Function dllMeritrans Lib "ORTULA32.DLL" Alias "meritrans" ( _
    ByVal eastIn As Double, ByVal northIn As Double, _
    ByRef eastOut As Double, ByRef northOut As Double, _
    ByVal coordSystem As Integer, ByVal refSystem As Integer, _
    ByVal strip As Integer) As Long
Private Declare Function dllDistanz Lib "ORTULA32.DLL" Alias "distanz" ( _
    ByVal longitude1 As Double, ByVal latitude1 As Double, _
    ByVal longitude2 As Double, ByVal latitude2 As Double, _
    ByRef distance As Double, _
    ByVal refSystem As Integer, ByVal angleFormatIn As Integer) As Long
Private Declare Function dllTranspar Lib "ORTULA32.DLL" Alias "transpar" ( _
    ByVal semiMajorAxis1 As Double, ByVal semiMinorAxis1 As Double, _
    ByVal semiMajorAxis2 As Double, ByVal semiMinorAxis2 As Double, _
    ByVal shiftX As Double, ByVal shiftY As Double, ByVal shiftZ As Double, _
    ByVal rotationX As Double, ByVal rotationY As Double, ByVal rotationZ As Double, _
    ByVal scaleFactor As Double) As Long
Private Declare Function dllFehler Lib "ORTULA32.DLL" Alias "fehler" () As Long
Private Declare Function dllBereich Lib "ORTULA32.DLL" Alias "bereich" ( _
    ByVal onOff As Integer) As Long
Private Declare Function dllVersion Lib "ORTULA32.DLL" Alias "version" () As Long
Private Declare Function dllUrheber Lib "ORTULA32.DLL" Alias "urheber" () As Long
Private Declare Function lstrlenA Lib "kernel32" ( _
    ByVal lpString As Long) As Long
Private Declare Sub RtlMoveMemory Lib "kernel32" ( _
    ByRef destination As Any, ByVal source As Long, ByVal length As Long)
Private Declare Function LoadLibraryA Lib "kernel32" ( _
    ByVal lpLibFileName As String) As Long
#End If

#If Win64 Then
Private Const ORTULA_DLL As String = "ORTULA64.DLL"
#Else
Private Const ORTULA_DLL As String = "ORTULA32.DLL"
#End If

' Coordinate systems.
Public Const ORTULA_GEOGRAPHIC As Long = 1
Public Const ORTULA_GK3 As Long = 2
Public Const ORTULA_UTM_GRID As Long = 3
Public Const ORTULA_GK6 As Long = 4
Public Const ORTULA_BMN As Long = 5

' Reference systems beyond 1 to 11.
Public Const ORTULA_REF_DEFAULT As Long = 0
Public Const ORTULA_REF_NONE As Long = 99
Public Const ORTULA_REF_USER As Long = 100

' Excel's #VALUE!, for the worksheet functions.
Private Const CELL_ERROR_VALUE As Long = 2015

' The Integer that carries the low 16 bits of n: 65535 -> -1.
Private Function Word16(ByVal n As Long) As Integer
    n = n And &HFFFF&
    If n > 32767 Then n = n - 65536
    Word16 = CInt(n)
End Function

' A copy of the DLL's zero-terminated text at p.
#If VBA7 Then
Private Function OrtulaText(ByVal p As LongPtr) As String
#Else
Private Function OrtulaText(ByVal p As Long) As String
#End If
    Dim n As Long
    Dim bytes() As Byte
    If p = 0 Then Exit Function
    n = lstrlenA(p)
    If n = 0 Then Exit Function
    ReDim bytes(0 To n - 1)
    RtlMoveMemory bytes(0), p, n
    OrtulaText = StrConv(bytes, vbUnicode)
End Function

' Loads ORTULA64.DLL or ORTULA32.DLL from folder, so that the Declares find
' it wherever that is.  True when the DLL is loaded.
Public Function OrtulaUseDll(ByVal folder As String) As Boolean
    If Len(folder) > 0 And Right$(folder, 1) <> "\" Then folder = folder & "\"
    OrtulaUseDll = LoadLibraryA(folder & ORTULA_DLL) <> 0
End Function

' trans: a point from one coordinate system and datum into another.
' eastOut and northOut receive the result, in the order (longitude,
' latitude) for system 1, (easting, northing) for the grids.  strip 0 is the
' nearest strip or zone.
Public Function OrtulaTrans(ByVal eastIn As Double, ByVal northIn As Double, _
                            ByVal coordSystemIn As Long, ByVal refSystemIn As Long, _
                            ByVal angleFormatIn As Long, _
                            ByRef eastOut As Double, ByRef northOut As Double, _
                            ByVal coordSystemOut As Long, _
                            Optional ByVal refSystemOut As Long = 0, _
                            Optional ByVal angleFormatOut As Long = 0, _
                            Optional ByVal strip As Long = 0) As Boolean
    OrtulaTrans = dllTrans(eastIn, northIn, Word16(coordSystemIn), Word16(refSystemIn), _
                           Word16(angleFormatIn), eastOut, northOut, Word16(coordSystemOut), _
                           Word16(refSystemOut), Word16(angleFormatOut), Word16(strip)) <> 0
End Function

' meritrans: a grid point into another strip of the same grid.
Public Function OrtulaMeritrans(ByVal eastIn As Double, ByVal northIn As Double, _
                                ByRef eastOut As Double, ByRef northOut As Double, _
                                ByVal coordSystem As Long, _
                                Optional ByVal refSystem As Long = 0, _
                                Optional ByVal strip As Long = 0) As Boolean
    OrtulaMeritrans = dllMeritrans(eastIn, northIn, eastOut, northOut, Word16(coordSystem), _
                                   Word16(refSystem), Word16(strip)) <> 0
End Function

' distanz: distance in metres between two geographic points.
Public Function OrtulaDistance(ByVal longitude1 As Double, ByVal latitude1 As Double, _
                               ByVal longitude2 As Double, ByVal latitude2 As Double, _
                               ByRef distance As Double, _
                               Optional ByVal refSystem As Long = 0, _
                               Optional ByVal angleFormatIn As Long = 0) As Boolean
    OrtulaDistance = dllDistanz(longitude1, latitude1, longitude2, latitude2, distance, _
                                Word16(refSystem), Word16(angleFormatIn)) <> 0
End Function

' transpar: stores the user datum, then offered as reference system 100.
' Semi-axes in metres, shifts in metres, rotations in arc seconds.
Public Function OrtulaTransPar(ByVal semiMajorAxis1 As Double, ByVal semiMinorAxis1 As Double, _
                               ByVal semiMajorAxis2 As Double, ByVal semiMinorAxis2 As Double, _
                               ByVal shiftX As Double, ByVal shiftY As Double, _
                               ByVal shiftZ As Double, ByVal rotationX As Double, _
                               ByVal rotationY As Double, ByVal rotationZ As Double, _
                               ByVal scaleFactor As Double) As Boolean
    OrtulaTransPar = dllTranspar(semiMajorAxis1, semiMinorAxis1, semiMajorAxis2, _
                                 semiMinorAxis2, shiftX, shiftY, shiftZ, rotationX, _
                                 rotationY, rotationZ, scaleFactor) <> 0
End Function

' bereich: switches the plausibility tests of input points on or off.
Public Sub OrtulaRangeCheck(ByVal switchOn As Boolean)
    If switchOn Then dllBereich 1 Else dllBereich 0
End Sub

' fehler: the text of the last failure ("000>ORTULA:Kein Fehler" when there
' was none); the failure is forgotten.
Public Function OrtulaLastError() As String
    OrtulaLastError = OrtulaText(dllFehler())
End Function

' version: "4.21".
Public Function OrtulaVersion() As String
    OrtulaVersion = OrtulaText(dllVersion())
End Function

' urheber: the rights notice, four lines separated by vbCrLf.
Public Function OrtulaCopyright() As String
    OrtulaCopyright = OrtulaText(dllUrheber())
End Function

' One trans for a worksheet function: {x, y}, or {#VALUE!, text of the
' failure}.
Private Function CellTrans(ByVal eastIn As Double, ByVal northIn As Double, _
                           ByVal coordSystemIn As Long, ByVal refSystemIn As Long, _
                           ByVal coordSystemOut As Long, ByVal refSystemOut As Long, _
                           ByVal strip As Long) As Variant
    Dim x As Double, y As Double
    Dim pair(0 To 1) As Variant
    If OrtulaTrans(eastIn, northIn, coordSystemIn, refSystemIn, 0, x, y, _
                   coordSystemOut, refSystemOut, 0, strip) Then
        pair(0) = x
        pair(1) = y
    Else
        pair(0) = CVErr(CELL_ERROR_VALUE)
        pair(1) = OrtulaLastError()
    End If
    CellTrans = pair
End Function

' =ORTULA_GK(longitude; latitude; [strip]; [refIn]; [refOut])
' Decimal degrees to Gauss-Krueger 3 degree strips: {easting, northing}.
' strip 0 (the default) is the nearest; the references default to Bessel
' (DHDN) on both sides.
Public Function ORTULA_GK(ByVal longitude As Double, ByVal latitude As Double, _
                          Optional ByVal strip As Long = 0, _
                          Optional ByVal refIn As Long = 0, _
                          Optional ByVal refOut As Long = 0) As Variant
    ORTULA_GK = CellTrans(longitude, latitude, ORTULA_GEOGRAPHIC, refIn, ORTULA_GK3, refOut, strip)
End Function

' =ORTULA_GEO(easting; northing; [coordSystem]; [refIn]; [refOut])
' Grid coordinates (Gauss-Krueger 3 degree strips unless coordSystem says 3 UTM,
' 4 GK 6 degree or 5 BMN) to decimal degrees: {longitude, latitude}.  The
' strip is read from the millions of the easting.
Public Function ORTULA_GEO(ByVal easting As Double, ByVal northing As Double, _
                           Optional ByVal coordSystem As Long = 2, _
                           Optional ByVal refIn As Long = 0, _
                           Optional ByVal refOut As Long = 0) As Variant
    ORTULA_GEO = CellTrans(easting, northing, coordSystem, refIn, ORTULA_GEOGRAPHIC, refOut, 0)
End Function

' =ORTULA_UTM(longitude; latitude; [zone]; [refIn]; [refOut])
' Decimal degrees to UTM: {easting, northing}, the zone in the millions of
' the easting (32500000 is zone 32).  zone 0 (the default) is the nearest.
' The references default to the library's: Bessel (DHDN) in, International
' 1924 out; pass 4 and 4 for ETRS 89, 10 and 10 for WGS 84.
Public Function ORTULA_UTM(ByVal longitude As Double, ByVal latitude As Double, _
                           Optional ByVal zone As Long = 0, _
                           Optional ByVal refIn As Long = 0, _
                           Optional ByVal refOut As Long = 0) As Variant
    ORTULA_UTM = CellTrans(longitude, latitude, ORTULA_GEOGRAPHIC, refIn, ORTULA_UTM_GRID, _
                           refOut, zone)
End Function

' Prints a few results to the Immediate window.
Public Sub OrtulaExample()
    Dim east As Double, north As Double, d As Double
    Debug.Print "ortula "; OrtulaVersion()
    If OrtulaTrans(9#, 50#, 1, 0, 0, east, north, 2) Then
        Debug.Print east, north                ' 3500000  5540279.542...
    Else
        Debug.Print OrtulaLastError()
    End If
    If OrtulaDistance(10#, 50#, 10#, 51#, d, 1) Then Debug.Print d   ' 110934.505...
    If Not OrtulaTrans(9#, 50#, 1, 0, 0, east, north, 7) Then
        Debug.Print OrtulaLastError()          ' 092>ORTULA.TRANS:Nummer eines ...
    End If
End Sub
