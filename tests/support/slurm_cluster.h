// A private one-node Slurm cluster for one test (scripts/slurm-cluster.sh): its own munged,
// slurmctld and slurmd, started below a folder of the test and stopped when the object goes.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace ostrel::test {

class SlurmCluster {
 public:
  // Why this process cannot start a cluster (it is not root), or nullopt.
  static std::optional<std::string> CannotStart();

  // Starts the cluster with its files below dir; throws std::runtime_error with the script's
  // output (the daemons' logs) when it does not come up.
  explicit SlurmCluster(const std::string& dir);
  ~SlurmCluster();
  SlurmCluster(const SlurmCluster&) = delete;
  SlurmCluster& operator=(const SlurmCluster&) = delete;

  // "SLURM_CONF='<dir>/slurm.conf' ": put before a command to run it against this cluster.
  std::string EnvPrefix() const;

  // Runs a shell command against this cluster; its standard output (and error, merged).
  std::string Run(const std::string& command, int* exit_code = nullptr) const;

  // The state of a job or array element ("PENDING", "RUNNING", "COMPLETED", ...); "" once the
  // controller no longer knows it.
  std::string JobState(const std::string& job) const;

  // Waits until JobState(job) is state; false after the timeout.
  bool WaitForState(const std::string& job, const std::string& state, std::chrono::seconds timeout) const;

  // Waits until no job of the cluster is pending or running; false after the timeout.
  bool WaitUntilIdle(std::chrono::seconds timeout) const;

  // The jobs the controller knows and the last lines of the daemons' logs, for a failure
  // message.
  std::string Diagnosis() const;

  // Requeues a job or array element (a running one is killed first) and lets it start again
  // about two seconds later rather than after the controller's requeue delay.
  void Requeue(const std::string& job) const;

 private:
  std::string dir_;
};

}  // namespace ostrel::test
