#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "engine/base/files.h"

namespace quorvel {

// quorvel-server, the built program beside this one's folder, running in a process of its own on free ports with a
// data folder of its own, so that its clients are measured as players meet it. Stopped by SIGTERM when this ends.
class ServerProcess {
 public:
  // `options` come after the data folder and the ports; the defaults hold for all the rest. Throws when it does not
  // start.
  explicit ServerProcess(const Path& data_dir, const std::vector<std::string>& options = {});
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  int WebPort() const { return web_port_; }
  int RoomPort() const { return room_port_; }
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int web_port_ = 0, room_port_ = 0;
};

}  // namespace quorvel
