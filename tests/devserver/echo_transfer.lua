-- Sends TOTAL bytes through the game server's echo and checks that exactly those bytes come
-- back, in order, while the server cuts the connection: every loss is answered by Reconnect,
-- and the stream resumes. Run by `ravelmoor script`, which gives the script the engine's frames:
--
--   ravelmoor script echo_transfer.lua PORT TOTAL TIME_LIMIT_MS
--
-- Each chunk that comes back is compared with the bytes sent at that position; at the end one
-- line gives the SHA-1 of each direction, the reconnections and the time taken. At most WINDOW
-- bytes are unanswered at any time, well inside the 64 KiB that each side keeps for resending.
local port, total, limitMs = tonumber(arg[1]), tonumber(arg[2]), tonumber(arg[3])
assert(port and total and limitMs and total % 4096 == 0, 'usage: echo_transfer.lua PORT TOTAL TIME_LIMIT_MS')
local util = require('zorv.util.c')

local CHUNK, WINDOW = 4096, 32 * 1024

-- Chunk k: its number, then one of 61 pseudo-random blocks, so that a byte lost, repeated or
-- moved anywhere shows as a difference.
local blocks = {}
do
  local state = 20240611
  for b = 1, 61 do
    local bytes = {}
    for i = 1, CHUNK - 4 do
      state = (state * 6364136223846793005 + 1442695040888963407) & 0xFFFFFFFFFFFFFFFF
      bytes[i] = string.char((state >> 56) & 0xFF)
    end
    blocks[b] = table.concat(bytes)
  end
end
local function Chunk(k) return string.pack('<I4', k) .. blocks[k % 61 + 1] end

-- The bytes sent at [position, position + count).
local function Sent(position, count)
  local parts = {}
  while count > 0 do
    local k, offset = position // CHUNK, position % CHUNK
    local piece = Chunk(k):sub(offset + 1, math.min(CHUNK, offset + count))
    parts[#parts + 1] = piece
    position, count = position + #piece, count - #piece
  end
  return table.concat(parts)
end

local nm = Halvern.NetworkManager.Instance
local sent, received, ups, downs = 0, 0, 0, 0
local sentParts, receivedParts = {}, {}
local failure

-- An error inside LuaDispatch is only logged by the front, so it is kept for the main loop.
nm.LuaDispatch = function(...)
  if failure then return end
  if select('#', ...) == 0 then
    failure = 'the server refused to resume the session after ' .. received .. ' bytes'
    return
  end
  local value = ...
  if value == true then
    ups = ups + 1
  elseif value == false then
    downs = downs + 1
    nm:Reconnect()
  elseif received + #value > sent then
    failure = string.format('%d bytes came back after %d of %d sent', #value, received, sent)
  elseif value ~= Sent(received, #value) then
    failure = string.format('the stream differs within bytes %d to %d', received, received + #value)
  else
    receivedParts[#receivedParts + 1] = value
    received = received + #value
  end
end

nm:Connect('127.0.0.1', port)
local start = util.clock_ms()
while received < total do
  while sent < total and sent - received < WINDOW do
    local chunk = Chunk(sent // CHUNK)
    sentParts[#sentParts + 1] = chunk
    nm:Send(chunk)
    sent = sent + #chunk
  end
  Engine.App.Frame(Halvern.NetworkManager.kDispatchInterval)
  if failure then error(failure) end
  if util.clock_ms() - start > limitMs then
    error(string.format('only %d of %d bytes came back in %d ms, after %d reconnections', received, total,
                        util.clock_ms() - start, downs))
  end
end
-- Closes the connection and ends the transport's threads before the runner exits.
nm:Reset()

print(string.format('sent %s received %s bytes %d connections %d reconnections %d ms %d',
                    util.sha1(table.concat(sentParts)), util.sha1(table.concat(receivedParts)), received, ups, downs,
                    util.clock_ms() - start))
