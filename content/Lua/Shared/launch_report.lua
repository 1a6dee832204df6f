-- One compact JSON object describing where the game stands, for log lines.
local json = require("json")

local launch_report = {}

-- stage: a short name; extra: more fields to include (optional).
function launch_report.Line(stage, extra)
  local record = {
    stage = stage,
    frame = Engine.App.FrameCount,
    gameTime = string.format("%.2f", Engine.App.Time),
    platform = Engine.App.PlatformName,
  }
  for key, value in pairs(extra or {}) do
    record[key] = value
  end
  return json.encode(record)
end

return launch_report
