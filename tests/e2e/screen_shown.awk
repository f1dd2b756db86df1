# Reads tmux's capture-pane -e output and prints each line as its characters,
# each followed by {foreground,background,attributes} as the SGR sequences
# before it set them (tmux carries them from one line to the next); a space's
# foreground and a full block's background read "-". Run in the C locale:
# characters are taken by their UTF-8 lengths.
function sgr(params,    count, p, k, v, colour) {
  count = split(params, p, /[;:]/)
  if (count == 0) { fg = "d"; bg = "d"; attributes = ""; return }
  for (k = 1; k <= count; k++) {
    v = p[k] + 0
    if (v == 0) { fg = "d"; bg = "d"; attributes = "" }
    else if (v == 38 || v == 48) {
      if (p[k + 1] == 2) { colour = p[k + 2] "," p[k + 3] "," p[k + 4]; k += 4 }
      else { colour = "i" p[k + 2]; k += 2 }
      if (v == 38) fg = colour; else bg = colour
    }
    else if (v == 39) fg = "d"
    else if (v == 49) bg = "d"
    else if (v >= 30 && v <= 37) fg = "i" (v - 30)
    else if (v >= 90 && v <= 97) fg = "i" (v - 82)
    else if (v >= 40 && v <= 47) bg = "i" (v - 40)
    else if (v >= 100 && v <= 107) bg = "i" (v - 92)
    else attributes = attributes ";" v
  }
}
BEGIN { fg = "d"; bg = "d"; attributes = "" }
{
  out = ""
  n = length($0); i = 1
  while (i <= n) {
    c = substr($0, i, 1)
    if (c == "\033" && substr($0, i + 1, 1) == "[") {
      j = i + 2
      while (j <= n && substr($0, j, 1) ~ /[0-9;:]/) j++
      if (substr($0, j, 1) == "m") sgr(substr($0, i + 2, j - i - 2))
      i = j + 1
      continue
    }
    len = 1
    if (c >= "\360") len = 4; else if (c >= "\340") len = 3; else if (c >= "\300") len = 2
    ch = substr($0, i, len); i += len
    f = ch == " " ? "-" : fg
    b = ch == "\342\226\210" ? "-" : bg
    out = out ch "{" f "," b attributes "}"
  }
  print out
}
