/** Rules of the office dialogs that need no screen: template filters, request texts, storage breakdowns, grant labels. */
import type { OfficeKind, OfficePermission, OfficeTemplate } from './types';
import { kindInfo } from './lib';

export const TEMPLATE_CATEGORIES = [
  'All', 'Business', 'Project Management', 'HR & Recruitment', 'Finance', 'Sales & Marketing', 'Reports', 'Presentations', 'Personal Productivity',
] as const;

export interface TemplateFilter {
  category: string;
  kind: OfficeKind | '';
  search: string;
}

/** The templates a gallery shows: category (a template without one counts as "Other", which only "All" shows), kind, then search. */
export function filterTemplates(templates: readonly OfficeTemplate[], { category, kind, search }: TemplateFilter): OfficeTemplate[] {
  const needle = search.trim().toLowerCase();
  return templates.filter((t) => {
    if (category !== 'All' && t.category !== category) return false;
    if (kind && t.kind !== kind) return false;
    if (!needle) return true;
    return t.title.toLowerCase().includes(needle) || (t.description ?? '').toLowerCase().includes(needle);
  });
}

/** The direct message that asks a teammate to share a document. */
export function requestMessage(kind: OfficeKind, note: string): string {
  const ask = `Hi! Could you please share a ${kindInfo(kind).label.toLowerCase()} with me?`;
  const trimmed = note.trim();
  return trimmed ? `${ask}\n\n${trimmed}` : ask;
}

export type FileCategory = 'Spreadsheets' | 'Presentations' | 'Documents' | 'PDF' | 'Images' | 'Archives' | 'Video' | 'Audio' | 'Other';

/** The storage category of a MIME type; the first rule that matches wins. */
export function fileCategory(mimeType: string | null | undefined): FileCategory {
  const m = (mimeType ?? '').toLowerCase();
  const has = (...words: string[]) => words.some((w) => m.includes(w));
  if (has('sheet', 'excel', 'csv')) return 'Spreadsheets';
  if (has('presentation', 'powerpoint')) return 'Presentations';
  if (has('word', 'document') || m.startsWith('text/')) return 'Documents';
  if (m === 'application/pdf') return 'PDF';
  if (m.startsWith('image/')) return 'Images';
  if (has('zip', 'compressed', 'tar', 'gzip')) return 'Archives';
  if (m.startsWith('video/')) return 'Video';
  if (m.startsWith('audio/')) return 'Audio';
  return 'Other';
}

/** A stored sum may come as a number, a numeric text or nothing. */
export const bytesOf = (value: number | string | null | undefined) => {
  const n = typeof value === 'string' ? Number(value) : value ?? 0;
  return Number.isFinite(n) ? (n as number) : 0;
};

export interface CategoryTotal {
  category: FileCategory;
  bytes: number;
  count: number;
}

/** Bytes and files per category, largest first, at most eight lines. */
export function storageByCategory(byMimeType: readonly { mimeType: string; _sum: { size: number | string | null }; _count: number }[]): CategoryTotal[] {
  const totals = new Map<FileCategory, CategoryTotal>();
  for (const row of byMimeType) {
    const category = fileCategory(row.mimeType);
    const entry = totals.get(category) ?? { category, bytes: 0, count: 0 };
    entry.bytes += bytesOf(row._sum.size);
    entry.count += row._count;
    totals.set(category, entry);
  }
  return [...totals.values()].sort((a, b) => b.bytes - a.bytes).slice(0, 8);
}

/** The storage ring: how much of the circle is drawn, its colour and the text in its centre. */
export function storageRing(used: number, limit: number | null): { fraction: number; color: string; centre: string } {
  const scale = limit || used || 1;
  const fraction = Math.min(used / scale, 1);
  const color = fraction >= 0.9 ? '#f87171' : fraction >= 0.7 ? '#fbbf24' : '#8b5cf6';
  const centre = limit ? `${Math.round((used / limit) * 100)}%` : '—';
  return { fraction, color, centre };
}

/** Who a grant is for, in the share dialog's list. */
export function principalLabel(p: OfficePermission, names: { user(id: string): string | undefined; role(id: string): string | undefined }): string {
  if (p.principalType === 'organisation') return 'Entire organisation';
  if (p.principalType === 'user') return names.user(p.principalId) ?? `${p.principalId.slice(0, 8)}…`;
  if (p.principalType === 'role') return names.role(p.principalId) ?? 'Team role';
  return `${p.principalType}:${p.principalId.slice(0, 8)}…`;
}

/** A local date-and-time field's value as ISO 8601, or nothing when empty or unreadable. */
export function expiryIso(local: string): string | undefined {
  if (!local) return undefined;
  const date = new Date(local);
  return Number.isNaN(date.getTime()) ? undefined : date.toISOString();
}

/** The folders from the top down to `folderId`, for the breadcrumb; a loop in the parent links ends the walk. */
export function folderPath<F extends { id: string; parentId?: string | null }>(folders: readonly F[], folderId: string | null): F[] {
  const byId = new Map(folders.map((f) => [f.id, f]));
  const path: F[] = [];
  const seen = new Set<string>();
  let at = folderId ? byId.get(folderId) : undefined;
  while (at && !seen.has(at.id)) {
    seen.add(at.id);
    path.unshift(at);
    at = at.parentId ? byId.get(at.parentId) : undefined;
  }
  return path;
}

/** The folders directly inside `folderId` (the top when null), by name. */
export const childFolders = <F extends { name: string; parentId?: string | null }>(folders: readonly F[], folderId: string | null): F[] =>
  folders.filter((f) => (f.parentId ?? null) === folderId).sort((a, b) => a.name.localeCompare(b.name));
