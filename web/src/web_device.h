// web/src/web_device.h — the screen in a web page: the rendered picture on its canvas, the
// rows of text in its text mirror, keys from its text field, the bell through Web Audio.
#pragma once

#include <functional>
#include <memory>

#include "console/device.h"

// What the page's buttons ask of the program, besides keys.
enum class PageRequest {
  Upload,     // a file the user picked waits in kUploadPath
  Forget,     // start afresh
  TalkAgain,  // after the farewell
  Lost,       // another tab took the knowledge over
  SaveText,   // the knowledge as text, to download
  TeachText,  // a text file the user picked waits in kTeachPath, to teach
  ShowMap,    // the map of what she knows, to draw on the page
};

// Thrown from a wait of the device when a request ends the run that is going on.
struct RunInterrupted {
  PageRequest request;
};

constexpr const char* kUploadPath = "/tmp/upload.dta";
constexpr const char* kTeachPath = "/tmp/teach.txt";

class WebDevice : public Device {
 public:
  // `ends_run` takes a request that comes during a run and tells whether it ends the run (an
  // upload the checks refuse does not, nor a text that left the knowledge as it was).
  explicit WebDevice(std::function<bool(PageRequest)> ends_run);
  ~WebDevice() override;
  WebDevice(const WebDevice&) = delete;
  WebDevice& operator=(const WebDevice&) = delete;

  void Show(Screen& screen) override;
  Key NextKey(Screen& screen) override;
  bool WaitForKey(Screen& screen, Deadline deadline) override;
  bool WaitForEnd(Screen& screen, Deadline deadline) override;
  void DiscardPendingKeys() override;
  void Bell() override;
  void Pace(Screen& screen, std::chrono::milliseconds pause) override;
  bool DeliversLines() const override { return false; }
  bool KeyWaiting() override;

  // Between runs: the screen stays as it is until the page asks for something.
  PageRequest AwaitRequest(Screen& screen);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
