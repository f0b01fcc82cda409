/*
 * Forks a child whose standard input and output are two pipes, then trades one line out for one
 * line back. Send adds JSON around SendLine, which blocks in ReadLine until the reply comes. Wait
 * closes the child's input, so it must follow the last request; RestOfOutput still works after it.
 */
#pragma once
// Runs the real flapclimb executable with the automation protocol on pipes, for tests that
// drive the whole game.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fc::test {

class GameProcess {
 public:
  explicit GameProcess(std::vector<std::string> args, const std::vector<std::string>& env = {}) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(toChild[0], 0);
      dup2(fromChild[1], 1);
      close(toChild[1]);
      close(fromChild[0]);
      // putenv keeps the pointer itself, so the strings in env must last until execv.
      for (auto& e : env) putenv(const_cast<char*>(e.c_str()));
      std::vector<char*> argv;
      std::string exe = FLAPCLIMB_EXE;
      argv.push_back(exe.data());
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(exe.c_str(), argv.data());
      // Reached only when execv fails; _exit skips the exit handlers inherited from the test
      // process, and Wait then returns 127.
      _exit(127);
    }
    close(toChild[0]);
    // While the parent held this write end, reads would never reach end of output.
    close(fromChild[1]);
    in_ = fdopen(toChild[1], "w");
    out_ = fdopen(fromChild[0], "r");
  }
  ~GameProcess() {
    if (in_) fclose(in_);
    // A child already reaped by Wait is not signalled, since its pid may be reused.
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_) fclose(out_);
  }
  // Sends one raw line and returns the raw reply line (empty at end of output).
  std::string SendLine(const std::string& line) {
    std::fputs((line + "\n").c_str(), in_);
    // Without the flush the request could stay buffered while ReadLine waits forever.
    std::fflush(in_);
    return ReadLine();
  }
  nlohmann::json Send(const nlohmann::json& request) {
    const std::string reply = SendLine(request.dump());
    auto parsed = nlohmann::json::parse(reply, nullptr, false);
    // A reply that is not JSON, even an empty one, comes back under "unparsed" instead of
    // throwing.
    return parsed.is_discarded() ? nlohmann::json{{"unparsed", reply}} : parsed;
  }
  std::string ReadLine() {
    std::string line;
    int c;
    while ((c = std::fgetc(out_)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
    return line;
  }
  // Closes standard input and waits; returns the exit status (or -1).
  int Wait() {
    if (in_) fclose(in_);
    in_ = nullptr;
    int status = 0;
    if (waitpid(pid_, &status, 0) != pid_) return -1;
    exited_ = true;
    // Death by a signal also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Blocks until the child's output closes.
  std::string RestOfOutput() {
    std::string rest;
    int c;
    while ((c = std::fgetc(out_)) != EOF) rest.push_back(static_cast<char>(c));
    return rest;
  }
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
  bool exited_ = false;
};

}  // namespace fc::test
