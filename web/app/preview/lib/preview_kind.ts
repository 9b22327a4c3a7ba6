/**
 * What a stored file previews as, decided from its type and name (both
 * lower-cased); in each list the first match wins.
 */

export type PreviewKind = 'image' | 'video' | 'audio' | 'pdf' | 'document' | 'archive' | 'text' | 'other';
export type DocumentFormat = 'docx' | 'sheet' | 'csv' | 'html' | 'text';

/** Documents larger than this are never downloaded for conversion (50 MiB). */
export const MAX_CONVERTED_BYTES = 52_428_800;

interface Named {
  mimeType?: string | null;
  originalName?: string | null;
}

const DOCUMENT_TYPE_WORDS = ['msword', 'word', 'excel', 'powerpoint', 'officedocument', 'opendocument', 'epub', 'rtf'];
const DOCUMENT_TYPES = ['text/csv', 'text/markdown', 'text/html'];
const ARCHIVE_ENDINGS = ['.zip', '.tar', '.tar.gz', '.tgz', '.gz', '.7z', '.rar', '.bz2'];
const ARCHIVE_TYPE_WORDS = ['zip', 'tar', 'compressed'];

function lower(file: Named): { type: string; name: string } {
  return { type: (file.mimeType ?? '').toLowerCase(), name: (file.originalName ?? '').toLowerCase() };
}

const endsWithAny = (name: string, endings: readonly string[]) => endings.some((end) => name.endsWith(end));
const containsAny = (type: string, words: readonly string[]) => words.some((word) => type.includes(word));

export function previewKind(file: Named): PreviewKind {
  const { type, name } = lower(file);
  if (type.startsWith('image/')) return 'image';
  if (type.startsWith('video/')) return 'video';
  if (type.startsWith('audio/')) return 'audio';
  if (type.includes('pdf')) return 'pdf';
  if (containsAny(type, DOCUMENT_TYPE_WORDS) || DOCUMENT_TYPES.includes(type)) return 'document';
  if (endsWithAny(name, ARCHIVE_ENDINGS) || containsAny(type, ARCHIVE_TYPE_WORDS)) return 'archive';
  if (type.startsWith('text/')) return 'text';
  return 'other';
}

export function documentFormat(file: Named): DocumentFormat {
  const { type, name } = lower(file);
  if (name.endsWith('.docx') || type.includes('wordprocessingml.document')) return 'docx';
  if (
    endsWithAny(name, ['.xlsx', '.xlsm', '.xlsb', '.xls']) ||
    type.includes('spreadsheetml') ||
    type.includes('excel') ||
    type === 'application/vnd.ms-excel'
  ) {
    return 'sheet';
  }
  if (endsWithAny(name, ['.csv', '.tsv']) || type === 'text/csv' || type === 'text/tab-separated-values') return 'csv';
  if (endsWithAny(name, ['.htm', '.html']) || type === 'text/html') return 'html';
  return 'text';
}

/** True for a name a browser typically uploads with a spreadsheet type although it holds delimited text. */
export function hasDelimitedTextName(name: string | null | undefined): boolean {
  return endsWithAny((name ?? '').toLowerCase(), ['.csv', '.tsv']);
}
