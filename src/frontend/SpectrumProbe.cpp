/*
 * Copies the source's current spectrum into a buffer allocated once at construction, then keeps
 * and logs a single bin of it; without a source nothing is read.
 */
#include "frontend/SpectrumProbe.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/helpers/ThrottledLog.h"

namespace dojo::frontend {

void SpectrumProbe::update() {
  if (source_ == nullptr) return;
  source_->getSpectrumData(spectrum_, 0, platform::FftWindow::Blackman);
  last_ = spectrum_[probedValue];
  platform::ThrottledLog::shared().info("Amp: " + std::to_string(last_));
}

}  // namespace dojo::frontend
