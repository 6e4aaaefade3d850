#include "support/slurm_cluster.h"

#include <unistd.h>

#include <stdexcept>
#include <thread>

#include "support/test_env.h"

namespace ostrel::test {

namespace {

std::string Quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string Script() { return Quote(std::string(OSTREL_SOURCE_DIR) + "/scripts/slurm-cluster.sh"); }

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

template <typename Done>
bool Poll(std::chrono::seconds timeout, Done done) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return true;
}

}  // namespace

std::optional<std::string> SlurmCluster::CannotStart() {
  if (::geteuid() != 0)
    return "a private Slurm cluster needs root (slurmd runs jobs as their users); CI runs as root";
  return std::nullopt;
}

SlurmCluster::SlurmCluster(const std::string& dir) : dir_(dir) {
  int rc = -1;
  const std::string log = RunCapture(Script() + " start " + Quote(dir_) + " 2>&1", &rc);
  if (rc != 0) throw std::runtime_error("the Slurm cluster did not start:\n" + log);
}

SlurmCluster::~SlurmCluster() { RunCapture(Script() + " stop " + Quote(dir_) + " 2>&1"); }

std::string SlurmCluster::EnvPrefix() const { return "SLURM_CONF=" + Quote(dir_ + "/slurm.conf") + " "; }

std::string SlurmCluster::Run(const std::string& command, int* exit_code) const {
  return RunCapture(EnvPrefix() + command + " 2>&1", exit_code);
}

std::string SlurmCluster::JobState(const std::string& job) const {
  // squeue knows pending, running and recently ended jobs; an array element is "<job>_<index>".
  return Trimmed(Run("squeue -h -t all -o %T -j " + Quote(job) + " 2>/dev/null"));
}

bool SlurmCluster::WaitForState(const std::string& job, const std::string& state,
                                std::chrono::seconds timeout) const {
  return Poll(timeout, [&] { return JobState(job) == state; });
}

bool SlurmCluster::WaitUntilIdle(std::chrono::seconds timeout) const {
  return Poll(timeout, [&] { return Trimmed(Run("squeue -h -t pending,running,completing -o %i")).empty(); });
}

std::string SlurmCluster::Diagnosis() const {
  return Run("squeue -t all; for f in " + Quote(dir_) +
             "/log/*.log; do echo \"--- $f\"; grep -v debug \"$f\" | tail -n 25; done");
}

void SlurmCluster::Requeue(const std::string& job) const {
  int rc = -1;
  const std::string out = Run("scontrol requeue " + Quote(job), &rc);
  if (rc != 0) throw std::runtime_error("scontrol requeue " + job + ": " + out);
  // Once its old run has ended, a requeued batch job waits for a begin time two minutes on;
  // an operator's StartTime brings it forward. Not to the same second: slurmd refuses a launch
  // whose credential is no newer (in whole seconds) than the kill of the old run ("already
  // killed"), and the job then fails instead of starting again.
  if (!WaitForState(job, "PENDING", std::chrono::seconds(60)))
    throw std::runtime_error("requeued job " + job + " is " + JobState(job) + ", not pending");
  Run("scontrol update JobId=" + Quote(job) + " StartTime=now+2");
}

}  // namespace ostrel::test
