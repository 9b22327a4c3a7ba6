/**
 * Bounds an .xlsx package before the reader sees it. The reader (ExcelJS) builds an object for
 * every row and cell it is given and walks every cell of a merged range, so a few kilobytes that
 * name a far cell (XFD1048576) or a merge over the whole sheet would cost it gigabytes. Here every
 * part is inflated as a stream with a budget of inflated bytes, worksheet rows past the grid are
 * cut while streaming (the rest of such a sheet is inflated only to find its closing parts), cells
 * and merges beyond the grid are left out, and the cells kept are counted against a budget. The
 * reader then gets a package of only what the grid can hold.
 */
import { PackageTooLarge, jsZip, readBytes, streamPart } from '../exchange/package';
import { SHEET_COLUMNS, SHEET_ROWS } from './model';

export interface ImportLimits {
  /** Inflated bytes of the whole package. */
  unpackedBytes: number;
  /** Cells kept over all sheets. */
  cells: number;
  /** Merged ranges kept per sheet (the reader compares each with all before it). */
  merges: number;
}

export const IMPORT_LIMITS: ImportLimits = {
  unpackedBytes: 400 * 1024 * 1024,
  cells: SHEET_ROWS * SHEET_COLUMNS,
  merges: 5_000,
};

export { PackageTooLarge };

export interface BoundedSheet {
  /** Rows or cells past the grid were left out. */
  clipped: boolean;
  /** Merged ranges left out: past the grid, or over the per-sheet count. */
  droppedMerges: number;
}

export interface BoundedPackage {
  bytes: Uint8Array;
  /** By the sheet's name in the workbook. */
  sheets: Map<string, BoundedSheet>;
  /** The workbook part asks for the 1904 date system ("1" or "true"). */
  date1904: boolean;
  /** The workbook's default font (the first of its style part), which cells that name no other take. */
  defaultFont: { size?: number; name?: string; argb?: string };
}

const WORKSHEET_PART = /^xl\/worksheets\/[^/]+\.xml$/i;
const ROW_TAG = /<row\b[^>]*>/g;
const CELL_START = /<c[\s>/]/g;
/** A cell reference's column past IV (column 256): two letters from IW on, or three letters. */
const FAR_CELL = /<c\b[^>]*?\br="(?:I[W-Z]|[J-Z][A-Z]|[A-Z]{3})\d+"/;
const CELL_ELEMENT = /<c\b[^>]*?(?:\/>|>[\s\S]*?<\/c>)/g;

function columnNumber(letters: string): number {
  let n = 0;
  for (const ch of letters.toUpperCase()) n = n * 26 + ch.charCodeAt(0) - 64;
  return n;
}

/**
 * A worksheet's text with the rows from the grid's last row on cut while it is inflated: once a
 * row past the grid shows, the rest is only searched for the end of the cell data.
 */
async function boundedWorksheet(file: import('jszip').JSZipObject, budget: { left: number }): Promise<{ text: string; clipped: boolean }> {
  // Scanned text is kept in pieces, and only the piece not yet scanned is searched: searching the
  // whole text as it grows would copy it again with every piece.
  const kept: string[] = [];
  let pending = '';
  let row = 0;
  let cut = false;
  let tail = '';
  let afterData = false;
  await streamPart(file, budget, (piece) => {
    if (!cut) {
      pending += piece;
      ROW_TAG.lastIndex = 0;
      let scanned = 0;
      let m: RegExpExecArray | null;
      while ((m = ROW_TAG.exec(pending))) {
        const r = /\br="(\d+)"/.exec(m[0]);
        row = r ? Number(r[1]) : row + 1;
        if (row > SHEET_ROWS) {
          cut = true;
          kept.push(pending.slice(0, m.index));
          piece = pending.slice(m.index);
          pending = '';
          break;
        }
        scanned = ROW_TAG.lastIndex;
      }
      if (!cut) {
        // What follows the last whole row tag may hold the start of the next one: it waits for the next piece.
        const open = pending.indexOf('<', scanned);
        const keepFrom = open < 0 ? pending.length : open;
        kept.push(pending.slice(0, keepFrom));
        pending = pending.slice(keepFrom);
        return;
      }
    }
    if (afterData) {
      tail += piece;
      return;
    }
    // Past the grid: only the end of the cell data is looked for, and what follows it kept.
    const joined = tail + piece;
    const end = joined.indexOf('</sheetData>');
    if (end >= 0) {
      afterData = true;
      tail = joined.slice(end);
    } else tail = joined.slice(-16);
  });
  if (!cut) return { text: kept.join('') + pending, clipped: false };
  // A sheet cut short without the end of its cell data is damaged: it is closed here.
  return { text: kept.join('') + (afterData ? tail : '</sheetData></worksheet>'), clipped: true };
}

/** Leaves out the cells of a sheet's text whose column is past the grid. */
function dropFarCells(text: string): { text: string; dropped: boolean } {
  const start = text.indexOf('<sheetData');
  const end = text.lastIndexOf('</sheetData>');
  if (start < 0 || end < 0) return { text, dropped: false };
  const data = text.slice(start, end);
  if (!FAR_CELL.test(data)) return { text, dropped: false };
  const kept = data.replace(CELL_ELEMENT, (cell) => {
    const r = /\br="([A-Za-z]+)\d+"/.exec(cell.slice(0, cell.indexOf('>') + 1));
    return r && columnNumber(r[1]!) > SHEET_COLUMNS ? '' : cell;
  });
  return { text: text.slice(0, start) + kept + text.slice(end), dropped: true };
}

/**
 * Row heights and column widths that the file marks as not set by hand (a height without
 * customHeight, customWidth="false") are the producer's defaults: the reader would count them as
 * custom sizes, so they are left out.
 */
function plainSizes(text: string): string {
  const start = text.indexOf('<sheetData');
  const cols = text.slice(0, start < 0 ? text.length : start).replace(/<(?:\w+:)?col\b[^>]*>/g, (tag) =>
    /\bcustomWidth="(?:0|false)"/.test(tag) ? tag.replace(/\swidth="[^"]*"/, '') : tag);
  if (start < 0) return cols;
  const rest = text.slice(start).replace(/<row\b[^>]*>/g, (tag) =>
    /\bht="/.test(tag) && !/\bcustomHeight="(?:1|true)"/.test(tag) ? tag.replace(/\sht="[^"]*"/, '') : tag);
  return cols + rest;
}

/** Keeps the merged ranges inside the grid, up to the per-sheet count. */
function boundMerges(text: string, limit: number): { text: string; dropped: number } {
  let kept = 0;
  let dropped = 0;
  const out = text.replace(/<mergeCell\b[^>]*\/>/g, (tag) => {
    const ref = /\bref="([A-Za-z]+)(\d+)(?::([A-Za-z]+)(\d+))?"/.exec(tag);
    const inside = ref && columnNumber(ref[3] ?? ref[1]!) <= SHEET_COLUMNS && Number(ref[4] ?? ref[2]) <= SHEET_ROWS && columnNumber(ref[1]!) <= SHEET_COLUMNS && Number(ref[2]) <= SHEET_ROWS;
    if (!inside || kept >= limit) {
      dropped++;
      return '';
    }
    kept++;
    return tag;
  });
  return { text: dropped ? out.replace(/<mergeCells\b[^>]*>\s*<\/mergeCells>/, '') : text, dropped };
}

function countCells(text: string): number {
  let n = 0;
  CELL_START.lastIndex = 0;
  while (CELL_START.exec(text)) n++;
  return n;
}

/** The package cut to the grid, within the budgets; PackageTooLarge when a budget is passed. */
export async function boundXlsxPackage(bytes: ArrayBuffer | Uint8Array, limits: ImportLimits = IMPORT_LIMITS): Promise<BoundedPackage> {
  const JSZip = await jsZip();
  const zip = await JSZip.loadAsync(bytes);
  const budget = { left: limits.unpackedBytes };
  // Sizes as the package declares them are checked first; the inflated bytes are counted anyway.
  let declared = 0;
  for (const entry of Object.values(zip.files)) declared += (entry as unknown as { _data?: { uncompressedSize?: number } })._data?.uncompressedSize ?? 0;
  if (declared > limits.unpackedBytes) throw new PackageTooLarge('its content unpacks to more than the import allows');
  const out = new JSZip();
  const parts = new Map<string, BoundedSheet>();
  let cells = 0;
  let workbookText = '';
  let defaultFont: BoundedPackage['defaultFont'] = {};
  let relsText = '';
  for (const entry of Object.values(zip.files)) {
    if (entry.dir) continue;
    if (WORKSHEET_PART.test(entry.name)) {
      const cut = await boundedWorksheet(entry, budget);
      const far = dropFarCells(cut.text);
      const merges = boundMerges(plainSizes(far.text), limits.merges);
      cells += countCells(merges.text.slice(merges.text.indexOf('<sheetData'), merges.text.lastIndexOf('</sheetData>') + 1));
      if (cells > limits.cells) throw new PackageTooLarge(`it holds more than ${limits.cells.toLocaleString('en-US')} cells`);
      parts.set(entry.name, { clipped: cut.clipped || far.dropped, droppedMerges: merges.dropped });
      out.file(entry.name, merges.text);
    } else if (entry.name === 'xl/workbook.xml') {
      await streamPart(entry, budget, (piece) => { workbookText += piece; });
      out.file(entry.name, workbookText);
    } else if (entry.name === 'xl/styles.xml') {
      let text = '';
      await streamPart(entry, budget, (piece) => { text += piece; });
      const font = /<(?:\w+:)?fonts\b[^>]*>\s*<(?:\w+:)?font\b[^>]*>([\s\S]*?)<\/(?:\w+:)?font>/.exec(text)?.[1] ?? '';
      const size = Number(/<(?:\w+:)?sz\b[^>]*\bval="([^"]*)"/.exec(font)?.[1]);
      const name = /<(?:\w+:)?name\b[^>]*\bval="([^"]*)"/.exec(font)?.[1];
      const argb = /<(?:\w+:)?color\b[^>]*\brgb="([0-9A-Fa-f]{8})"/.exec(font)?.[1];
      defaultFont = { ...(Number.isFinite(size) && size > 0 ? { size } : {}), ...(name ? { name: unescapeXml(name) } : {}), ...(argb ? { argb: argb.toUpperCase() } : {}) };
      out.file(entry.name, text);
    } else if (entry.name === 'xl/_rels/workbook.xml.rels') {
      await streamPart(entry, budget, (piece) => { relsText += piece; });
      out.file(entry.name, relsText);
    } else {
      out.file(entry.name, await readBytes(entry, budget));
    }
  }
  // Parts are named by the workbook's relationships: sheet name -> relationship id -> part path.
  const targets = new Map<string, string>();
  for (const m of relsText.matchAll(/<Relationship\b[^>]*>/g)) {
    const id = /\bId="([^"]*)"/.exec(m[0])?.[1];
    const target = /\bTarget="([^"]*)"/.exec(m[0])?.[1];
    if (id && target) targets.set(id, target.startsWith('/') ? target.slice(1) : `xl/${target}`);
  }
  const sheets = new Map<string, BoundedSheet>();
  for (const m of workbookText.matchAll(/<(?:\w+:)?sheet\b[^>]*>/g)) {
    const name = /\bname="([^"]*)"/.exec(m[0])?.[1];
    const id = /\br:id="([^"]*)"/.exec(m[0])?.[1];
    const part = id ? parts.get(targets.get(id) ?? '') : undefined;
    if (name !== undefined && part) sheets.set(unescapeXml(name), part);
  }
  const date1904 = /<(?:\w+:)?workbookPr\b[^>]*\bdate1904\s*=\s*["'](?:1|true)["']/.test(workbookText);
  return { bytes: await out.generateAsync({ type: 'uint8array', compression: 'STORE' }), sheets, date1904, defaultFont };
}

function unescapeXml(text: string): string {
  return text.replace(/&(lt|gt|quot|apos|amp|#x[0-9a-f]+|#\d+);/gi, (_m, e: string) => {
    const l = e.toLowerCase();
    if (l === 'lt') return '<';
    if (l === 'gt') return '>';
    if (l === 'quot') return '"';
    if (l === 'apos') return "'";
    if (l === 'amp') return '&';
    return String.fromCodePoint(l.startsWith('#x') ? parseInt(l.slice(2), 16) : Number(l.slice(1)));
  });
}
