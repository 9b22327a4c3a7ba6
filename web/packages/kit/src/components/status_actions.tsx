import { useState } from 'react';
import { MoreHorizontal } from 'lucide-react';
import { Button, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger, useConfirm } from '@zentrova-one/ui';
import { actionsFor, decisionBody, type StatusAction } from '../status_flow';
import { useNotePrompt } from './note_prompt';

export interface StatusActionsProps<A extends string, S extends string> {
  table: readonly StatusAction<A, S>[];
  status: S | string | null | undefined;
  can?: (right: string) => boolean;
  /** Runs the action with its body ({reviewNote} when a note was typed); a rejection is the caller's to show. */
  onAction: (action: A, body: Record<string, string>) => Promise<unknown> | void;
  /** Buttons in a row, or one menu ("Actions"). */
  layout?: 'buttons' | 'menu';
  menuLabel?: string;
  /** The key the note is sent under; "reviewNote" by default. */
  noteKey?: string;
}

/**
 * The actions of a record's status, as buttons or a menu. An action with a question runs on OK only;
 * one with a note prompt runs with the note (none when left empty) and not at all on Cancel. While an
 * action runs, every action of the record is disabled.
 */
export function StatusActions<A extends string, S extends string>({
  table,
  status,
  can,
  onAction,
  layout = 'buttons',
  menuLabel = 'Actions',
  noteKey = 'reviewNote',
}: StatusActionsProps<A, S>) {
  const { confirm, dialog: confirmDialog } = useConfirm();
  const { askNote, dialog: noteDialog } = useNotePrompt();
  const [busy, setBusy] = useState(false);
  const actions = actionsFor(table, status, can);

  const run = async (a: StatusAction<A, S>) => {
    let body: Record<string, string> = {};
    if (a.confirm && !(await confirm({ message: a.confirm, confirmLabel: a.label.trim() }))) return;
    if (a.note) {
      const note = await askNote({ label: a.note.label, title: a.note.title, placeholder: a.note.placeholder, confirmLabel: a.label.trim() });
      if (note === null) return;
      body = decisionBody(note, noteKey);
    }
    setBusy(true);
    try {
      await onAction(a.action, body);
    } finally {
      setBusy(false);
    }
  };

  if (actions.length === 0) return <>{confirmDialog}{noteDialog}</>;
  return (
    <>
      {layout === 'buttons' ? (
        <div className="flex flex-wrap items-center gap-2">
          {actions.map((a) => (
            <Button key={a.action} size="sm" variant={a.tone === 'destructive' ? 'destructive' : 'secondary'} disabled={busy} onClick={() => void run(a)}>
              {a.label}
            </Button>
          ))}
        </div>
      ) : (
        <DropdownMenu>
          <DropdownMenuTrigger asChild>
            <Button size="sm" variant="ghost" aria-label={menuLabel} disabled={busy}>
              <MoreHorizontal aria-hidden />
            </Button>
          </DropdownMenuTrigger>
          <DropdownMenuContent align="end">
            {actions.map((a) => (
              <DropdownMenuItem key={a.action} disabled={busy} onSelect={() => void run(a)}>
                {a.label}
              </DropdownMenuItem>
            ))}
          </DropdownMenuContent>
        </DropdownMenu>
      )}
      {confirmDialog}
      {noteDialog}
    </>
  );
}
