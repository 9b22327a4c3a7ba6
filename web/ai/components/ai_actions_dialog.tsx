import { useEffect, useMemo, useState } from 'react';
import { Badge, Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, Input } from '@zentrova-one/ui';
import { getUserDisplayName } from '../../app/lib';
import { useAppStore } from '../../app/navigation';
import { useConfirmAIAction, useDeclineAIAction, usePendingAIActions, useUsers, type AiPendingAction } from '../../app/query';
import { actionShown, actionTypeWords, defaultSubject, emailEdits } from '../assistant_rules';

export const AI_ACTIONS_TEXT = {
  title: 'Confirm AI action',
  text: 'Review and edit before the assistant creates or sends anything.',
  showAll: 'Show all',
  untitledTask: 'Untitled task',
  summaryEmail: 'Meeting summary email',
  emailPreview: 'Email preview',
  from: 'From',
  organisation: 'Organisation',
  to: 'To',
  noRecipients: 'No recipients',
  cc: 'CC',
  guests: 'Guests',
  guest: 'Guest',
  subject: 'Subject',
  body: 'Body',
  decline: 'Decline',
  confirm: 'Confirm',
  confirming: 'Confirming…',
  none: 'No pending actions.',
  noneOf: (type: string) => `No pending ${type} actions.`,
};
const T = AI_ACTIONS_TEXT;

function EmailFields({ action, organisationName, onChange }: { action: AiPendingAction; organisationName?: string; onChange(edits: Record<string, unknown>): void }) {
  const ids = useMemo(() => action.payload.participantIds ?? [], [action]);
  const users = useUsers(ids);
  const original = defaultSubject(action.payload);
  const [to, setTo] = useState<string | null>(ids[0] ?? null);
  const [subject, setSubject] = useState(original);
  const [body, setBody] = useState(action.payload.summary ?? '');
  useEffect(() => onChange(emailEdits({ body, subject, originalSubject: original, to, participantIds: ids })), [body, subject, to, ids, original, onChange]);
  const label = (id: string) => {
    const u = users.data?.find((x) => x.id === id);
    return u ? `${getUserDisplayName(u, u.email)} <${u.email}>` : id;
  };
  const guests = (action.payload.guests ?? []).filter((g) => g.email);
  return (
    <section className="mt-3 flex flex-col gap-2 rounded-lg border border-border p-3 text-sm">
      <h3 className="text-xs font-semibold text-text-muted uppercase">{T.emailPreview}</h3>
      <div><span className="text-text-muted">{T.from}: </span>{organisationName || T.organisation}</div>
      <label className="flex items-center gap-2">{T.to}
        {ids.length === 0 ? <span className="text-text-muted">{T.noRecipients}</span> : (
          <select value={to ?? ''} onChange={(e) => setTo(e.target.value)} className="min-w-0 flex-1 rounded border border-border bg-surface px-2 py-1">
            {ids.map((id) => <option key={id} value={id}>{label(id)}</option>)}
          </select>
        )}
      </label>
      {ids.length > 1 && <div><span className="text-text-muted">{T.cc}: </span>{ids.filter((id) => id !== to).map(label).join(', ')}</div>}
      {guests.length > 0 && <div><span className="text-text-muted">{T.guests}: </span>{guests.map((g) => `${g.name || T.guest} <${g.email}>`).join(', ')}</div>}
      <label className="flex flex-col gap-1">{T.subject}<Input value={subject} onChange={(e) => setSubject(e.target.value)} /></label>
      <label className="flex flex-col gap-1">{T.body}<textarea value={body} onChange={(e) => setBody(e.target.value)} rows={5} className="rounded border border-border bg-surface p-2" /></label>
    </section>
  );
}

/** The one AI actions dialog of the frame: nothing the assistant proposes runs before a person confirms it here. */
export function AiActionConfirmDialog({ organisationName }: { organisationName?: string }) {
  const open = useAppStore((s) => s.aiActionsOpen);
  const filter = useAppStore((s) => s.pendingActionFilter);
  const pending = usePendingAIActions();
  const confirm = useConfirmAIAction();
  const decline = useDeclineAIAction();
  const [edits, setEdits] = useState<Record<string, unknown>>({});
  const actions = pending.data ?? [];
  const action = actionShown(actions, filter);
  const { setAiActionsOpen, setPendingActionFilter } = useAppStore.getState();

  useEffect(() => {
    if (open && pending.isSuccess && actions.length === 0) setAiActionsOpen(false);
  }, [open, pending.isSuccess, actions.length, setAiActionsOpen]);

  const isEmail = action?.actionType === 'send_meeting_summary_email';
  const title = action?.payload.title || (isEmail ? T.summaryEmail : T.untitledTask);

  return (
    <Dialog open={open} onOpenChange={setAiActionsOpen}>
      <DialogContent data-testid="ai-actions-dialog" className="max-w-lg">
        <DialogHeader>
          <DialogTitle>{filter ? actionTypeWords(filter) : T.title}</DialogTitle>
          <DialogDescription>{T.text}</DialogDescription>
        </DialogHeader>
        {filter && <button type="button" onClick={() => setPendingActionFilter(null)} className="mb-2 self-start text-xs text-primary hover:underline">{T.showAll}</button>}
        {!action ? (
          <p className="text-sm text-text-muted">{filter ? T.noneOf(actionTypeWords(filter)) : T.none}</p>
        ) : (
          <div>
            <div className="flex items-center gap-2">
              <Badge variant="secondary">{actionTypeWords(action.actionType)}</Badge>
              <span className="text-xs text-text-muted">{new Date(action.createdAt).toLocaleString()}</span>
            </div>
            <p data-testid="ai-action-title" className="mt-2 font-medium text-text">{title}</p>
            {!isEmail && action.payload.description && <p className="mt-1 text-sm whitespace-pre-wrap text-text-secondary">{action.payload.description}</p>}
            {isEmail && <EmailFields key={action.id} action={action} organisationName={organisationName} onChange={setEdits} />}
            <div className="mt-4 flex justify-end gap-2">
              <Button variant="secondary" disabled={decline.isPending} onClick={() => decline.mutate(action.id)}>{T.decline}</Button>
              <Button disabled={confirm.isPending} onClick={() => confirm.mutate({ id: action.id, edits: isEmail ? edits : undefined })}>
                {confirm.isPending ? T.confirming : T.confirm}
              </Button>
            </div>
          </div>
        )}
      </DialogContent>
    </Dialog>
  );
}
