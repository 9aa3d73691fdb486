// The saver as a process: glimmerdust /s from this program's own folder, handed an activation
// token where the compositor gives one, watched on GLib's loop until it ends.
#pragma once

#include <glib.h>

#include <functional>
#include <string>

#include "idle/Saver.h"

class TSaverProcess : public TSaver {
 public:
  // program: the saver's path. activationToken: asked at each start, "" for none.
  TSaverProcess(std::string program, std::function<std::string()> activationToken);
  ~TSaverProcess() override;
  TSaverProcess(const TSaverProcess&) = delete;
  TSaverProcess& operator=(const TSaverProcess&) = delete;

  bool Start(std::string& error) override;
  bool Running() const override { return FPid != 0; }
  void Stop() override;

  // The saver beside the running program.
  static std::string BesideThisProgram();

 private:
  static void Exited(GPid pid, gint status, gpointer data);

  const std::string FProgram;
  const std::function<std::string()> FActivationToken;
  GPid FPid = 0;
  guint FWatch = 0;
};
