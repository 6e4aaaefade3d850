#include "pdf/psconv/ps_converter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "pdf/jobfile/document_info.h"
#include "pdf/jobfile/job_settings.h"
#include "pdf/psconv/ghostscript_library.h"
#include "pdf/psconv/job_input.h"
#include "platform/os/paths.h"

namespace ostrel {

namespace {

// Ghostscript's messages of one job. A runaway job cannot fill memory: beyond the limit only
// the end of the output is of interest and the rest is cut.
class MessageLog {
 public:
  static constexpr std::size_t kLimit = 1 << 20;

  void Add(const char* data, int len) {
    if (len <= 0) return;
    text_.append(data, static_cast<std::size_t>(len));
    if (text_.size() > kLimit) text_.erase(0, text_.size() - kLimit / 2);
  }
  void Note(const std::string& line) { text_ += "psconv: " + line + "\n"; }

  // Replaces the log file with the messages; a failed job's log is for the user only.
  void Keep(const std::string& path) const {
    if (path.empty()) return;
    ::unlink(path.c_str());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;
    std::size_t done = 0;
    while (done < text_.size()) {
      const ssize_t n = ::write(fd, text_.data() + done, text_.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::close(fd);
  }

 private:
  std::string text_;
};

struct JobContext {
  JobInput* input;
  MessageLog* log;
};

int ReadJob(void* handle, char* buf, int len) {
  return static_cast<JobContext*>(handle)->input->Read(buf, len);
}

int WriteMessages(void* handle, const char* buf, int len) {
  static_cast<JobContext*>(handle)->log->Add(buf, len);
  return len;
}

int WriteOut(void* handle, char* buf, int len) { return WriteMessages(handle, buf, len); }
int WriteErr(void* handle, char* buf, int len) { return WriteMessages(handle, buf, len); }

void RemoveFile(const std::string& path) {
  if (!path.empty()) ::unlink(path.c_str());
}

// Asks Ghostscript's PDF writer to keep pictures with the pixels they are printed with,
// compressed without loss (JPEG data passes through as it is), as the direct engine writes
// them: the job's prepress settings would scale photographs above 450 pixels per inch down to
// 300 and may recompress pictures as JPEG. Put in as PostScript, the settings leave the job
// settings file within its arguments.
constexpr char kPictureSettings[] =
    "/setdistillerparams where {pop << /DownsampleColorImages false /DownsampleGrayImages false"
    " /DownsampleMonoImages false /AutoFilterColorImages false /ColorImageFilter /FlateEncode"
    " /AutoFilterGrayImages false /GrayImageFilter /FlateEncode >> setdistillerparams} if\n";

}  // namespace

PsConvOptions DefaultPsConvOptions() {
  PsConvOptions options;
  options.settings_path = JobSettingsPath();
  options.docinfo_path = DocumentInfoPath();
  options.log_path = JoinPath(RunFolder(), "psconv.log");
  return options;
}

int RunPsConv(const PsConvOptions& options) {
  MessageLog log;
  const auto fail = [&](const std::string& why, int code) {
    log.Note(why);
    log.Keep(options.log_path);
    return code;
  };

  JobArguments job;
  if (!ReadJobSettings(options.settings_path, job))
    return fail("cannot read the job settings file " + options.settings_path, 0);
  // The file is of this one job: it goes the moment it has been read, so a run killed while
  // Ghostscript works leaves no job settings behind.
  RemoveFile(options.settings_path);
  const std::string docinfo =
      options.docinfo_path.empty() ? std::string() : TakeDocumentInfo(options.docinfo_path);
  const std::string output = job.OutputFile();
  RemoveFile(output);

  std::string error;
  const auto gs = LoadGhostscript(job.library_path, error);
  if (!gs) return fail(error, 0);

  JobInput input(options.input_fd);
  JobContext context{&input, &log};
  void* instance = nullptr;
  if (gs->new_instance(&instance, &context) < 0) return fail("Ghostscript could not create an instance", -1);
  if (gs->set_stdio(instance, ReadJob, WriteOut, WriteErr) < 0) {
    gs->delete_instance(instance);
    return fail("Ghostscript did not accept the input and output callbacks", -2);
  }
  if (!input.Prefetch()) {
    gs->delete_instance(instance);
    return fail("the job starts with a \"%%File: \" line that does not end within its first 520 bytes", 0);
  }
  input.InsertAfterHeader(kPictureSettings + docinfo);

  // Ghostscript keeps pointers into the argument table until it exits.
  std::vector<char*> argv;
  for (auto& arg : job.args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const int init = gs->init_with_args(instance, static_cast<int>(job.args.size()), argv.data());
  const int exit = gs->exit(instance);
  gs->delete_instance(instance);

  if (init != 0 && init != kGsErrorQuit) {
    RemoveFile(output);
    return fail("Ghostscript failed with code " + std::to_string(init) + "; no PDF was written", 0);
  }
  if (exit < 0) {
    RemoveFile(output);
    return fail("Ghostscript failed to finish the PDF (code " + std::to_string(exit) + ")", 0);
  }
  if (input.Delivered() == 0) {
    RemoveFile(output);
    return fail("the print job was empty; no PDF was written", 0);
  }
  RemoveFile(options.log_path);
  return 0;
}

}  // namespace ostrel
