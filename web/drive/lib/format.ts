import type { User } from '../../app/api';
import type { DriveFile, FileVersion } from '../types';

export type DriveFileKind = 'pdf' | 'word' | 'excel' | 'ppt' | 'image' | 'video' | 'audio' | 'archive' | 'text' | 'other';

export const KIND_LABEL: Record<DriveFileKind, string> = {
  pdf: 'PDF', word: 'Word', excel: 'Excel', ppt: 'PowerPoint', image: 'Image', video: 'Video', audio: 'Audio', archive: 'Archive', text: 'Text', other: 'File',
};

const KIND_RULES: Array<[DriveFileKind, (mime: string) => boolean, string[]]> = [
  ['pdf', (m) => m === 'application/pdf', ['.pdf']],
  ['word', (m) => m.includes('wordprocessingml') || m.includes('msword'), ['.doc', '.docx', '.odt']],
  ['excel', (m) => m.includes('spreadsheetml') || m.includes('ms-excel') || m.includes('text/csv'), ['.xls', '.xlsx', '.ods', '.csv']],
  ['ppt', (m) => m.includes('presentationml') || m.includes('ms-powerpoint'), ['.ppt', '.pptx', '.odp']],
  ['image', (m) => m.startsWith('image/'), []],
  ['video', (m) => m.startsWith('video/'), []],
  ['audio', (m) => m.startsWith('audio/'), []],
  ['archive', (m) => m.includes('zip') || m.includes('compressed'), ['.zip', '.tar', '.tgz', '.gz', '.7z', '.rar']],
  ['text', (m) => m.startsWith('text/'), ['.txt', '.md', '.json', '.xml', '.log', '.yml', '.yaml']],
];

/** A file's kind from its lower-cased type and name; the first rule that matches wins. */
export function driveFileKind(file: { mimeType?: string | null; originalName?: string | null }): DriveFileKind {
  const mime = (file.mimeType ?? '').toLowerCase();
  const name = (file.originalName ?? '').toLowerCase();
  for (const [kind, byMime, endings] of KIND_RULES) if (byMime(mime) || endings.some((e) => name.endsWith(e))) return kind;
  return 'other';
}

const UNITS = ['B', 'KB', 'MB', 'GB', 'TB'];

/** "0 B", "512 B", "1.5 KB", "1.0 MB". */
export function sizeText(size: number | null | undefined): string {
  if (!size || size <= 0) return '0 B';
  const index = Math.min(4, Math.floor(Math.log(size) / Math.log(1024)));
  const value = size / 1024 ** index;
  return `${index === 0 ? value.toFixed(0) : value.toFixed(1)} ${UNITS[index]}`;
}

/** "v" and the version number, or for entries without one the count from the bottom. */
export const versionLabel = (version: FileVersion, position: number, count: number) => `v${version.version ?? count - position}`;

const readable = (value: string | null | undefined) => {
  if (!value) return null;
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? null : date;
};

export const shortDate = (value: string | null | undefined) =>
  readable(value)?.toLocaleDateString(undefined, { day: 'numeric', month: 'short', year: 'numeric' }) ?? '—';
export const shortDateTime = (value: string | null | undefined) =>
  readable(value)?.toLocaleString(undefined, { day: 'numeric', month: 'short', year: 'numeric', hour: '2-digit', minute: '2-digit' }) ?? '—';

/** First and last name, else e-mail, else the id. */
export function personName(user: Pick<User, 'firstName' | 'lastName' | 'email'> | undefined, id: string): string {
  const full = `${user?.firstName ?? ''} ${user?.lastName ?? ''}`.trim();
  return full || user?.email || id;
}

/** "—" without an uploader, "You" for the caller, the name when known, else "Unknown". */
export function ownerLabel(file: Pick<DriveFile, 'uploaderId'>, meId: string | undefined, users: ReadonlyMap<string, User>): string {
  if (!file.uploaderId) return '—';
  if (file.uploaderId === meId) return 'You';
  const user = users.get(file.uploaderId);
  return user ? personName(user, file.uploaderId) : 'Unknown';
}

export const initials = (label: string) =>
  label.split(/\s+/).filter(Boolean).slice(0, 2).map((w) => w[0]!.toUpperCase()).join('');

/** Role names are shown with their first underscore as a space ("content manager"). */
export const roleText = (role: string) => role.replace('_', ' ');

export const COLOR_SCHEMES = ['violet', 'sky', 'amber', 'emerald', 'pink', 'cyan'] as const;
export type ColorScheme = (typeof COLOR_SCHEMES)[number];

export function nameHash(text: string): number {
  let hash = 0;
  for (let i = 0; i < text.length; i++) hash = (hash * 31 + text.charCodeAt(i)) | 0;
  return Math.abs(hash);
}

const DRIVE_WORDS: Array<[number, string[]]> = [
  [0, ['product']],
  [1, ['engineer', 'tech', 'dev', 'it']],
  [2, ['market', 'growth', 'sales', 'brand']],
  [3, ['hr', 'people', 'talent', 'recruit']],
  [4, ['financ', 'account', 'legal']],
];

export function driveScheme(name: string): ColorScheme {
  const lower = name.toLowerCase();
  for (const [index, words] of DRIVE_WORDS) if (words.some((w) => lower.includes(w))) return COLOR_SCHEMES[index]!;
  return COLOR_SCHEMES[nameHash(lower) % 6]!;
}

export function folderScheme(folder: { name?: string; id: string; driveId?: string | null }, driveName: (id: string) => string | undefined): ColorScheme {
  const name = folder.driveId ? driveName(folder.driveId) : undefined;
  if (name !== undefined) return driveScheme(name);
  return COLOR_SCHEMES[nameHash(folder.name || folder.id) % 6]!;
}

/** The name a file is saved under: path separators and control characters become "_"; "download" when nothing is left. */
export function saveName(name: string | null | undefined): string {
  const cleaned = (name ?? '').replace(/[\\/\u0000-\u001f\u007f]/g, '_').trim();
  return cleaned === '' || cleaned === '.' || cleaned === '..' ? 'download' : cleaned;
}
