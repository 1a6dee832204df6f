/*
 * Lends render targets from a process-wide stock with two lists: Borrow moves a target from free
 * to out, or makes one, and GiveBack moves it back. Both lists hold shared pointers, so a target
 * lives on even if its borrower drops it.
 */
#include "platform/engine/render_target.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/engine/console.h"

namespace engine {
namespace {

struct Stock {
  std::vector<std::shared_ptr<RenderTarget>> free;
  std::vector<std::shared_ptr<RenderTarget>> out;
  int made = 0;
};

Stock& TargetStock() {
  static Stock stock;
  return stock;
}

}  // namespace

RenderTarget::RenderTarget(std::string name, int width, int height)
    : Asset(kTypeName, std::move(name)), width_(width), height_(height) {
  if (width < 1 || height < 1) throw std::invalid_argument("a render target needs at least one pixel each way");
}

std::shared_ptr<RenderTarget> RenderTarget::Borrow(int width, int height) {
  // Clamped before the search, so a request for 0 by 0 can reuse a free 1 by 1 target and the
  // constructor does not throw.
  width = std::max(width, 1);
  height = std::max(height, 1);
  Stock& stock = TargetStock();
  const auto fits = std::find_if(stock.free.begin(), stock.free.end(), [&](const auto& target) {
    return target->Width() == width && target->Height() == height;
  });
  std::shared_ptr<RenderTarget> target;
  if (fits != stock.free.end()) {
    // Copied before the erase, which invalidates the iterator.
    target = *fits;
    stock.free.erase(fits);
  } else {
    target = std::make_shared<RenderTarget>("target " + std::to_string(++stock.made), width, height);
  }
  stock.out.push_back(target);
  return target;
}

void RenderTarget::GiveBack(const std::shared_ptr<RenderTarget>& target) {
  if (!target) return;
  Stock& stock = TargetStock();
  // Compares pointers, not sizes. A target given back twice is refused the second time; otherwise
  // it would be in free twice and could go to two borrowers.
  const auto it = std::find(stock.out.begin(), stock.out.end(), target);
  if (it == stock.out.end()) {
    ConsoleWrite(ConsoleType::Error, "RenderTarget '" + target->Name() + "' was given back but is not borrowed");
    return;
  }
  stock.out.erase(it);
  stock.free.push_back(target);
}

std::size_t RenderTarget::BorrowedCount() { return TargetStock().out.size(); }

// A target still borrowed is unknown to the new stock, so giving it back later is reported as an
// error.
void RenderTarget::Reset() { TargetStock() = Stock{}; }

}  // namespace engine
