// Corvid files: the eight numbered file channels with their typed transfers, and the line
// file, a text file read and written by line number; the file system and the desktop's open
// and save dialogs; INI settings files. Names opened for reading are looked up beside the
// program first and then in the pack appended to it, so packed and loose data read alike.
#pragma once

#include <cstdint>

#include "corvid/core.h"

namespace corvid {

// ---------------------------------------------------------------------------------------
// File channels 0-7. A channel index above 7 ends the program with error 7, a failed
// transfer (reading past the end of a file, writing to a channel that cannot take it) with
// error 3; OpenChannel alone reports both as a result instead.
// ---------------------------------------------------------------------------------------

// Opens a channel, closing what it held: mode >= 1 reads (the name may be packed), mode 0
// creates the file anew for writing, mode < 0 appends. 1 on success; 0 with error 3 when the
// file cannot be opened, 0 with error 7 for an index above 7.
int32_t OpenChannel(uint32_t index, const VarString& name, int32_t mode);
void CloseChannel(uint32_t index);
// The lowest channel that is not open, or -1 when all eight are.
int32_t GetFreeChannel();
// 1 when the read position has reached the size of the file opened for reading.
int32_t EndOfChannel(uint32_t index);
// The read position in bytes; writes do not move it.
int32_t ChannelPosition(uint32_t index);
// Moves the read position (and the file pointer): whence < 0 from the end, > 0 from the
// current position, 0 from the start. There is no bounds test.
void SeekChannel(uint32_t index, int32_t offset, int32_t whence);
// The size of a file (not looked up in the pack), or of a memory file; 0 with error 3 when
// it cannot be opened.
int32_t FileSizeOf(const VarString& name);
// Turns every "\" of the text into "/".
void ToForwardSlashes(VarString& text);

// Typed reads, little-endian. Signed forms widen with the sign, unsigned forms without.
int32_t ReadChannelByte(uint32_t index);
int32_t ReadChannelUByte(uint32_t index);
int32_t ReadChannelWord(uint32_t index);
int32_t ReadChannelUWord(uint32_t index);
int32_t ReadChannelLong(uint32_t index);
int32_t ReadChannelULong(uint32_t index);  // the same 32 bits as ReadChannelLong
double ReadChannelDouble(uint32_t index);
double ReadChannelSingle(uint32_t index);
// n bytes as a text of length n, zero bytes included; n <= 0 gives the empty text.
VarString ReadChannelString(uint32_t index, int32_t n);
// One line without its "\n" (or "\r\n"); lines over 1024 bytes come in pieces.
VarString ReadChannelLine(uint32_t index);
double ReadChannelLineNumber(uint32_t index);
int32_t ReadChannelLineInteger(uint32_t index);

// Typed writes, little-endian; integers keep their low bytes.
void WriteChannelByte(uint32_t index, int32_t value);
void WriteChannelUByte(uint32_t index, int32_t value);
void WriteChannelWord(uint32_t index, int32_t value);
void WriteChannelUWord(uint32_t index, int32_t value);
void WriteChannelLong(uint32_t index, int32_t value);
void WriteChannelULong(uint32_t index, int32_t value);
void WriteChannelDouble(uint32_t index, double value);
void WriteChannelSingle(uint32_t index, double value);  // narrowed to 4 bytes
// The text's bytes without a terminator.
void WriteChannelString(uint32_t index, const VarString& text);
// The text's bytes followed by "\r\n".
void WriteChannelLine(uint32_t index, const VarString& text);

// ---------------------------------------------------------------------------------------
// The line file: one text file of up to 256 lines (0-255) held in memory. Naming another
// path writes the held file back when it was changed, and so does the end of the process.
// ---------------------------------------------------------------------------------------

// Stores the text as line `line` of the file. 7 (and error 7) for a line above 255, else 0;
// a file that does not exist yet leaves error 3 and is created when written back.
int32_t WriteLineFileText(const VarString& path, int32_t line, const VarString& text);
int32_t WriteLineFileText(const VarString& path, double line, const VarString& text);
// Stores the number as text, written the way every number becomes text.
int32_t WriteLineFileNumber(const VarString& path, int32_t line, double number);
int32_t WriteLineFileNumber(const VarString& path, double line, double number);
// The line without trailing control bytes; "NO_DATA" when that leaves nothing (or the line
// is above 255: result 7), "NO_FILE" when the file cannot be read (result 3); else 0.
int32_t ReadLineFileText(const VarString& path, int32_t line, VarString& text);
// As above with the line given as a number, truncated toward zero; no result.
void ReadLineFileText(const VarString& path, double line, VarString& text);
// The line read as a number ("NO_DATA" and "NO_FILE" read as 0).
void ReadLineFileNumber(const VarString& path, double line, double& number);
void ReadLineFileInteger(const VarString& path, double line, int32_t& number);

// ---------------------------------------------------------------------------------------
// The file system. Names may use "\" or "/"; the pack is not searched. Results are 1/0;
// CopyFileTo and ChangeCurrentFolder also leave error 0, or 3 on failure. None is fatal.
// ---------------------------------------------------------------------------------------

// 1 when the file opens for reading (a folder does not), or names a memory file this process
// holds.
int32_t FileExists(const VarString& name);
int32_t IsDirectory(const VarString& path);
// Removes a file (or a link), never a folder.
int32_t RemoveFile(const VarString& name);
int32_t MakeDirectory(const VarString& path);
// Copies a file (or a memory file) in blocks of 4096 bytes. The copy replaces the destination
// only once it is complete: on any failure (error 3) the destination is as it was before.
void CopyFileTo(const VarString& source, const VarString& destination);
// The current folder with "/" between names and at the end ("/" alone for the root); empty
// when the current folder no longer exists.
VarString ReadCurrentFolder();
int32_t ChangeCurrentFolder(const VarString& path);
// Fills the array with the current folder's entries: every folder, "." and ".." included,
// then the files matching the pattern ("*" any run, "?" one character but ".", case
// ignored; "*.*" everything), each group sorted ignoring case. Returns files + 65536 × folders.
double ListDirectory(const VarString& pattern, VarArray<VarString>& names);
// Lets the user pick a file with the desktop's chooser: an open dialog for a non-zero flag,
// else a save dialog that asks before overwriting. The filter is "Description|*.A;*.B|...".
// The window is hidden meanwhile and restored after; the chosen path, or "NO_FILE" when the
// user cancelled or no chooser (zenity, kdialog) is installed.
VarString ShowFileDialog(int32_t open, const VarString& filter);

// ---------------------------------------------------------------------------------------
// INI files: one current file of [section] headers and key=value lines, held in memory.
// Changes are written back when another file or the empty name is selected, and at the end
// of the process. No error codes are set.
// ---------------------------------------------------------------------------------------

// Writes back the current file when it was changed, then loads the named one (found like
// every data file; a missing file opens empty and is created when written back). The empty
// name closes the current file.
void IniSelectFile(const VarString& name);
// The value of the key in the section, both matched ignoring case; the default when absent.
VarString IniReadValue(const VarString& section, const VarString& key, const VarString& defaultValue);
// Sets the key's value, adding key and section as needed. An empty value removes the key, an
// empty key the whole section.
void IniWriteValue(const VarString& section, const VarString& key, const VarString& value);

}  // namespace corvid
