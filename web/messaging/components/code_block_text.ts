/** Texts and limits of the code block view (kept apart so importing them does not load the highlighter). */
export const CODE_BLOCK_TEXT = {
  showAll: (lineCount: number) => `Show All (${lineCount} lines)`,
  showLess: 'Show less',
  download: 'Download',
  copy: 'Copy code',
  copied: 'Copied',
};

/** Lines shown before "Show All". */
export const COLLAPSED_LINE_COUNT = 10;
export const COPIED_NOTICE_MS = 2_000;
