/** What an uploaded office package holds, and which of its parts the editors keep, convert or cannot edit. */
import { NotAPackage, openPackage, PackageTooLarge, type OoxmlPackage, type PackageLimits } from './package';

export type OoxmlKind = 'docx' | 'xlsx' | 'pptx';

/** One thing an import cannot carry over faithfully. */
export interface FidelityIssue {
  sheet: string;
  feature: string;
  detail: string;
}

export interface PackageReport {
  format: OoxmlKind;
  fileSize: number;
  /** Files in the package; folders are not counted. */
  parts: number;
  preserved: string[];
  converted: string[];
  unsupported: string[];
  issues: FidelityIssue[];
  durationMs: number;
}

export const UNSUPPORTED_DETAIL = 'OOXML structure detected but not fully editable in Zentrova One';

type Rule = [feature: string, test: (path: string) => boolean];
const file = (name: string) => (p: string) => p === name;
const under = (folder: string) => (p: string) => p.startsWith(folder);
const matching = (pattern: RegExp) => (p: string) => pattern.test(p);

const PATH_RULES: Record<OoxmlKind, Record<'preserved' | 'converted' | 'unsupported', Rule[]>> = {
  docx: {
    preserved: [
      ['Document body', file('word/document.xml')], ['Styles', file('word/styles.xml')], ['Numbering definitions', file('word/numbering.xml')],
      ['Document settings', file('word/settings.xml')], ['Relationships', file('word/_rels/document.xml.rels')],
      ['Headers', matching(/^word\/header[^/]*\.xml$/)], ['Footers', matching(/^word\/footer[^/]*\.xml$/)],
      ['Theme', under('word/theme/')], ['Media', under('word/media/')],
    ],
    converted: [['Footnotes', file('word/footnotes.xml')], ['Endnotes', file('word/endnotes.xml')], ['Comments', file('word/comments.xml')]],
    unsupported: [],
  },
  xlsx: {
    preserved: [['Workbook', file('xl/workbook.xml')], ['Worksheets', under('xl/worksheets/')]],
    converted: [['Styles', file('xl/styles.xml')], ['Shared strings', file('xl/sharedStrings.xml')], ['Tables', under('xl/tables/')], ['Drawings', under('xl/drawings/')]],
    unsupported: [
      ['Charts', under('xl/charts/')], ['Pivot tables', under('xl/pivotTables/')], ['Pivot cache', under('xl/pivotCache/')],
      ['External connections', file('xl/connections.xml')],
    ],
  },
  pptx: {
    preserved: [
      ['Presentation', file('ppt/presentation.xml')], ['Slides', matching(/^ppt\/slides\/slide\d+\.xml$/)],
      ['Slide relationships', matching(/^ppt\/slides\/_rels\/[^/]*\.xml\.rels$/)],
    ],
    converted: [
      ['Slide masters', under('ppt/slideMasters/')], ['Slide layouts', under('ppt/slideLayouts/')], ['Themes', under('ppt/theme/')],
      ['Speaker notes', under('ppt/notesSlides/')], ['Embedded media', under('ppt/media/')],
    ],
    unsupported: [['Charts', under('ppt/charts/')], ['Animations', under('ppt/animations/')]],
  },
};

/** An element by its full name, with or without attributes: `<w:ins` but never `<w:instrText`. */
const element = (...names: string[]) => new RegExp(`<(?:${names.map((n) => n.replace(':', '\\:')).join('|')})[\\s/>]`);
const BODY_RULES: Record<'converted' | 'unsupported', [string, (xml: string) => boolean][]> = {
  converted: [
    ['Fields', (x) => element('w:fldSimple', 'w:instrText').test(x)],
    ['Bookmarks', (x) => element('w:bookmarkStart').test(x)],
    ['Drawing objects', (x) => element('w:drawing', 'wp:anchor', 'wp:inline').test(x)],
  ],
  unsupported: [
    ['Tracked changes', (x) => element('w:ins', 'w:del', 'w:rPrChange', 'w:pPrChange').test(x)],
    ['Content controls', (x) => element('w:sdt', 'w:sdtPr').test(x) || x.includes('CT_')],
  ],
};

const displayName = (f: Blob) => ('name' in f && typeof f.name === 'string' && f.name ? f.name : 'The file');

/** A package refused by the bounded reader, as the import shows it. */
export function packageError(error: unknown, source: Blob, kind: OoxmlKind): Error {
  if (error instanceof NotAPackage) return new Error(`${displayName(source)} is not a readable .${kind} file.`);
  if (error instanceof PackageTooLarge) return new Error(`${displayName(source)} is too large to import: ${error.message}.`);
  return error instanceof Error ? error : new Error(String(error));
}

/**
 * Opens the package and reports on it, reading the parts within the caps of the bounded reader. A
 * file that is no readable package fails with a message naming it, and so does one whose parts
 * unpack beyond a cap. An already opened package can be handed in so that it is read once.
 */
export async function OfficeImportReport(source: Blob, kind: OoxmlKind, opened?: OoxmlPackage, limits?: PackageLimits): Promise<PackageReport> {
  const started = performance.now();
  try {
    const pkg = opened ?? await openPackage(source, limits);
    const paths = pkg.names;
    const lists = { preserved: new Set<string>(), converted: new Set<string>(), unsupported: new Set<string>() };
    for (const list of ['preserved', 'converted', 'unsupported'] as const) {
      for (const [feature, test] of PATH_RULES[kind][list]) if (paths.some(test)) lists[list].add(feature);
    }
    const xml = kind === 'docx' ? await pkg.text('word/document.xml') : null;
    if (xml !== null) {
      for (const list of ['converted', 'unsupported'] as const) {
        for (const [feature, test] of BODY_RULES[list]) if (test(xml)) lists[list].add(feature);
      }
    }
    return finish(source, kind, paths.length, lists, started);
  } catch (error) {
    throw packageError(error, source, kind);
  }
}

function finish(source: Blob, kind: OoxmlKind, parts: number, lists: Record<'preserved' | 'converted' | 'unsupported', Set<string>>, started: number): PackageReport {
  const unsupported = [...lists.unsupported];
  return {
    format: kind, fileSize: source.size, parts,
    preserved: [...lists.preserved], converted: [...lists.converted], unsupported,
    issues: unsupported.map((feature) => ({ sheet: '(package)', feature, detail: UNSUPPORTED_DETAIL })),
    durationMs: Math.round(performance.now() - started),
  };
}
