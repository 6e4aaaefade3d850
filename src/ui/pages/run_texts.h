// The saving page's fixed texts for the run: statuses of the source list, captions, bar texts
// and the completion dialog.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ostrel::ui {

inline constexpr std::u16string_view kStatusPending = u"Pending";
inline constexpr std::u16string_view kStatusProcessing = u"Processing...";
inline constexpr std::u16string_view kStatusCompleted = u"Process Completed";
inline constexpr std::u16string_view kStatusFailed = u"Fail to save";
inline constexpr std::u16string_view kStatusCancelled = u"Saving cancelled by user";

inline constexpr std::u16string_view kCaptionInitializing = u"Initializing saving .. please wait...";
inline constexpr std::u16string_view kCaptionInitializingSource = u"Initializing  saving please wait....";
inline constexpr std::u16string_view kCaptionGettingFolders = u"Getting Folders from File : ";
inline constexpr std::u16string_view kCaptionSavingFolder = u"Saving Folder ";
inline constexpr std::u16string_view kCaptionAborted =
    u"Process aborted by user , Click Next button to convert another file or click Exit button "
    u"to close the software";
inline constexpr std::u16string_view kCaptionComplete =
    u"Saving Complete , Click Next button to convert another file or click Exit button to close "
    u"the software";

inline constexpr std::u16string_view kCompletionTitleAborted = u"Process aborted by user";
inline constexpr std::u16string_view kCompletionTitleComplete = u"Saving Complete";
inline constexpr std::u16string_view kCompletionText =
    u"PDF File(s) have been saved at the following location :-";

// "Saving Folder %d of %d ...".
std::u16string FolderBarText(long k, long n);

// The destination checked before a run as the command line checks it (made when missing, files
// can be made in it): nullopt when the PDFs can be saved there, else the message that says so
// with the folder and the system's reason ("Read-only file system", "Permission denied").
std::optional<std::u16string> DestinationProblem(const std::u16string& destination);

}  // namespace ostrel::ui
