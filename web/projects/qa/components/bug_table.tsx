import { useMemo } from 'react';
import { Columns3, List, MoreHorizontal } from 'lucide-react';
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger, UserAvatar } from '@zentrova-one/ui';
import { getUserDisplayName } from '../../../app/lib';
import type { User } from '../../../app/api';
import type { QaBug } from '../types';
import { boardColumns, QA_SORTS, type QaSortKey } from '../lib/tracker';
import { QaPriorityChip, QaStatusChip } from './qa_chips';
import { TRACKER_TEXT as T } from './qa_text';

export type TrackerRow = QaBug;
export type TableView = 'list' | 'board';

const dateText = (iso: string | null | undefined) => (iso ? new Date(iso).toLocaleDateString(undefined, { day: '2-digit', month: 'short', year: 'numeric' }) : '—');

export interface PeopleView {
  meId: string | null;
  users: ReadonlyMap<string, User>;
  /** Rows of an external viewer show the status their client reads. */
  statusText?(row: TrackerRow): string | undefined;
}

export function reportedBy(row: TrackerRow, people: PeopleView): string {
  if (row.reporterId && row.reporterId === people.meId) return T.you;
  const user = row.reporterId ? people.users.get(row.reporterId) : undefined;
  if (user) return getUserDisplayName(user);
  return row.reporterExternalName || '—';
}

export function assigneeText(row: TrackerRow, people: PeopleView): string {
  if (!row.assigneeId) return '—';
  if (row.assigneeId === people.meId) return T.you;
  const user = people.users.get(row.assigneeId);
  return user ? getUserDisplayName(user) : '—';
}

export function QaBugRowMenu({ onOpen, onCopy }: { onOpen(): void; onCopy(): void }) {
  return (
    <DropdownMenu>
      <DropdownMenuTrigger aria-label={T.columns[9]} className="rounded p-1 text-text-muted hover:bg-border/60" onClick={(e) => e.stopPropagation()}>
        <MoreHorizontal aria-hidden className="size-4" />
      </DropdownMenuTrigger>
      <DropdownMenuContent>
        <DropdownMenuItem onSelect={onOpen}>{T.openBug}</DropdownMenuItem>
        <DropdownMenuItem onSelect={onCopy}>{T.copyKey}</DropdownMenuItem>
      </DropdownMenuContent>
    </DropdownMenu>
  );
}

export function QaBugBoard({ rows, onOpen, people }: { rows: readonly TrackerRow[]; onOpen(row: TrackerRow): void; people: PeopleView }) {
  const columns = useMemo(() => boardColumns(rows), [rows]);
  if (rows.length === 0) return <p className="p-4 text-sm text-text-muted">{T.nothing}</p>;
  return (
    <div className="flex gap-3 overflow-x-auto p-3">
      {columns.map((column) => (
        <section key={column.status} aria-label={column.status} className="w-64 shrink-0 rounded-md bg-surface p-2">
          <header className="mb-2 flex items-center justify-between">
            <QaStatusChip status={column.status} text={column.rows[0] && people.statusText?.(column.rows[0])} />
            <span className="text-xs text-text-muted">{column.rows.length}</span>
          </header>
          <ul className="flex flex-col gap-2">
            {column.rows.map((row) => {
              const assignee = row.assigneeId ? people.users.get(row.assigneeId) : undefined;
              return (
                <li key={row.id}>
                  <button type="button" onClick={() => onOpen(row)} className="flex w-full flex-col gap-1 rounded-md border border-border bg-surface-elevated p-2 text-left hover:border-primary">
                    <span className="flex items-center justify-between text-xs text-text-muted"><span className="font-mono">{row.bugKey}</span><QaPriorityChip priority={row.priority} /></span>
                    <span className="line-clamp-2 text-sm text-text">{row.title}</span>
                    <span className="flex items-center justify-between text-xs text-text-muted">
                      <span>{row.projectName}</span>
                      {assignee && <UserAvatar user={assignee} className="size-5" />}
                    </span>
                  </button>
                </li>
              );
            })}
          </ul>
        </section>
      ))}
    </div>
  );
}

export interface QaBugTableProps {
  title: string;
  rows: readonly TrackerRow[];
  selection: ReadonlySet<string>;
  onSelect(ids: string[], selected: boolean): void;
  sort: QaSortKey;
  onSort(sort: QaSortKey): void;
  view: TableView;
  onView(view: TableView): void;
  onOpen(row: TrackerRow): void;
  onCopy(row: TrackerRow): void;
  people: PeopleView;
}

export function QaBugTable(props: QaBugTableProps) {
  const { rows, selection, people } = props;
  const allSelected = rows.length > 0 && rows.every((r) => selection.has(r.id));
  return (
    <section aria-label={props.title} className="rounded-lg border border-border bg-surface-elevated">
      <header className="flex flex-wrap items-center gap-2 border-b border-border px-3 py-2">
        <h2 className="text-sm font-semibold text-text">{props.title} <span className="text-text-muted">({rows.length})</span></h2>
        <div className="ml-auto flex items-center gap-2">
          <label className="flex items-center gap-1 text-xs text-text-muted">
            {T.sortBy}
            <select aria-label={`${props.title} ${T.sortBy}`} value={props.sort} onChange={(e) => props.onSort(e.target.value as QaSortKey)} className="h-7 rounded border border-border bg-surface px-1 text-xs text-text">
              {QA_SORTS.map((s) => <option key={s.key} value={s.key}>{s.label}</option>)}
            </select>
          </label>
          <button type="button" aria-label={T.listView} aria-pressed={props.view === 'list'} onClick={() => props.onView('list')} className="rounded p-1 text-text-muted aria-pressed:bg-border/70 aria-pressed:text-text"><List className="size-4" /></button>
          <button type="button" aria-label={T.boardView} aria-pressed={props.view === 'board'} onClick={() => props.onView('board')} className="rounded p-1 text-text-muted aria-pressed:bg-border/70 aria-pressed:text-text"><Columns3 className="size-4" /></button>
        </div>
      </header>
      {props.view === 'board' ? (
        <QaBugBoard rows={rows} onOpen={props.onOpen} people={people} />
      ) : rows.length === 0 ? (
        <p className="p-4 text-sm text-text-muted">{T.nothing}</p>
      ) : (
        <div className="overflow-x-auto">
          <table className="w-full text-left text-sm">
            <thead className="text-xs text-text-muted">
              <tr>
                <th className="w-8 px-3 py-2"><input type="checkbox" aria-label={T.selectAll} checked={allSelected} onChange={(e) => props.onSelect(rows.map((r) => r.id), e.target.checked)} /></th>
                {T.columns.map((c) => <th key={c} className="px-2 py-2 font-medium">{c}</th>)}
              </tr>
            </thead>
            <tbody>
              {rows.map((row) => (
                <tr key={row.id} data-bug={row.bugKey} onClick={() => props.onOpen(row)} className="cursor-pointer border-t border-border hover:bg-surface">
                  <td className="px-3 py-2" onClick={(e) => e.stopPropagation()}>
                    <input type="checkbox" aria-label={row.bugKey} checked={selection.has(row.id)} onChange={(e) => props.onSelect([row.id], e.target.checked)} />
                  </td>
                  <td className="px-2 py-2 font-mono text-xs whitespace-nowrap text-text-secondary">{row.bugKey}</td>
                  <td className="px-2 py-2 text-text">
                    {row.title}
                    {row.slaResolutionBreached && <span className="ml-1 rounded bg-error/15 px-1 text-[10px] font-semibold text-error">{T.sla}</span>}
                  </td>
                  <td className="px-2 py-2 text-text-secondary">{row.projectName}</td>
                  <td className="px-2 py-2"><QaPriorityChip priority={row.priority} /></td>
                  <td className="px-2 py-2"><QaStatusChip status={row.status} text={people.statusText?.(row)} /></td>
                  <td className="px-2 py-2 text-text-secondary">{reportedBy(row, people)}</td>
                  <td className="px-2 py-2 text-text-secondary">{assigneeText(row, people)}</td>
                  <td className="px-2 py-2 text-text-secondary">{dateText(row.createdAt)}</td>
                  <td className="px-2 py-2 text-text-secondary">{dateText(row.updatedAt)}</td>
                  <td className="px-2 py-2" onClick={(e) => e.stopPropagation()}><QaBugRowMenu onOpen={() => props.onOpen(row)} onCopy={() => props.onCopy(row)} /></td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      )}
    </section>
  );
}
