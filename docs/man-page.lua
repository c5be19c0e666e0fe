-- pandoc Lua filter: a Markdown page of docs/ as a manual page in man(7).
--
-- The page's first line names it: <!-- man: NAME(SECTION): one-line description -->.
-- From it come the .TH line and the NAME section that man -k and whatis read.
-- The "#" heading is the Markdown's own title and gives way to NAME; "##" are
-- the page's sections (.SH) and "###" its subsections (.SS). What stands before
-- the first "##" describes the page as a whole: it goes under DESCRIPTION.
-- With -M lang=ja the headings this filter adds are Japanese.

local headings = {
  en = { name = 'NAME', description = 'DESCRIPTION' },
  ja = { name = '名前', description = '説明' },
}

-- Text troff shows as it is. A "-" becomes \-, a minus sign: troff may print
-- a bare "-" as a hyphen, and an option or a code copied from the page must
-- still be the characters typed. Other characters as pandoc writes them,
-- unless keepUtf8.
local function literal(text, keepUtf8)
  local out = {}
  for _, code in utf8.codes(text) do
    local ch = utf8.char(code)
    if ch == '\\' then
      out[#out + 1] = '\\e'
    elseif ch == '-' then
      out[#out + 1] = '\\-'
    elseif code >= 0x80 and not keepUtf8 then
      out[#out + 1] = string.format('\\[u%04X]', code)
    else
      out[#out + 1] = ch
    end
  end
  return table.concat(out)
end

function Code(code)
  return pandoc.RawInline('man', '\\f[V]' .. literal(code.text) .. '\\f[R]')
end

function CodeBlock(block)
  local lines = {}
  for line in (block.text .. '\n'):gmatch('(.-)\n') do
    -- A line starting with "." or "'" would be a request; \& keeps it text.
    lines[#lines + 1] = (line:match("^[.']") and '\\&' or '') .. literal(line)
  end
  return pandoc.RawBlock('man', '.IP\n.nf\n\\f[C]\n' .. table.concat(lines, '\n') .. '\n\\f[R]\n.fi')
end

-- Two things the writer does not do for Japanese. groff's Japanese rules break
-- a line between two kana or kanji, but not after "、" or "。" when a Latin
-- letter or a digit follows, so a run such as "90〜92、A0〜A8、31、…" would
-- overflow the line: \: allows the break there. And "…" stays one character,
-- where the writer would print three dots.
function Str(str)
  local text = str.text:gsub('、(%w)', '、\0\\:\0%1'):gsub('。(%w)', '。\0\\:\0%1'):gsub('…', '\0\\[u2026]\0')
  if not text:find('\0', 1, true) then
    return nil
  end
  -- Between the marks alternate the text and what troff reads as it is.
  local out = {}
  local count = 0
  for piece in (text .. '\0'):gmatch('(.-)\0') do
    count = count + 1
    if count % 2 == 0 then
      out[#out + 1] = pandoc.RawInline('man', piece)
    elseif piece ~= '' then
      out[#out + 1] = pandoc.Str(piece)
    end
  end
  return out
end

-- Section headings in capitals, as man pages have them; a heading in Japanese
-- stays as it is, with the Latin words it quotes.
local function capitals(inlines)
  if pandoc.utils.stringify(inlines):find('[\128-\255]') then
    return inlines
  end
  return pandoc.walk_inline(pandoc.Span(inlines), {
    Str = function(s) return pandoc.Str(pandoc.text.upper(s.text)) end,
  }).content
end

function Pandoc(doc)
  local first = doc.blocks[1]
  local name, section, description
  if first and first.t == 'RawBlock' and first.format == 'html' then
    name, section, description = first.text:match('^<!%-%- man: ([^(]+)%(([^)]+)%): (.-) %-%->')
  end
  if not name then
    error('the first line must be <!-- man: NAME(SECTION): description -->')
  end
  local words = headings[pandoc.utils.stringify(doc.meta.lang or 'en')]
  doc.meta.title = name
  doc.meta.section = section
  -- The title groff gives a page whose .TH names none; pandoc's .TH always names one.
  doc.meta.header = doc.meta.header or ({ ['1'] = 'User Commands', ['5'] = 'File Formats Manual' })[section]
  -- Japanese has no spaces to stretch: lines are ragged right, and broken by
  -- groff's Japanese rules, on the English pages too, which quote the messages.
  doc.meta.adjusting = 'l'
  doc.meta['header-includes'] = pandoc.RawBlock('man', '.mso ja.tmac')

  -- lexgrog, which makes the whatis entry, reads the NAME section as it is
  -- written: it knows 名前 but not \[u540D], so this section stays UTF-8.
  local blocks = {
    pandoc.RawBlock('man', '.SH ' .. words.name .. '\n'
      .. literal(name, true) .. ' \\- ' .. literal(description, true)),
  }
  local inSection = false
  for i = 2, #doc.blocks do
    local block = doc.blocks[i]
    if block.t == 'Header' and block.level == 1 then
      -- the page's title is its NAME line
    elseif block.t == 'RawBlock' and block.format == 'html' then
      -- a comment for the page's editors, which the page does not show
    elseif block.t == 'Header' then
      inSection = inSection or block.level == 2
      local level = block.level - 1
      blocks[#blocks + 1] = pandoc.Header(level, level == 1 and capitals(block.content) or block.content)
    else
      if not inSection then
        blocks[#blocks + 1] = pandoc.Header(1, words.description)
        inSection = true
      end
      blocks[#blocks + 1] = block
    end
  end
  doc.blocks = blocks
  return doc
end
