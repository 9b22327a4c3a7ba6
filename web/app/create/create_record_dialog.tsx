import { useState, type FormEvent } from 'react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, Input, cn } from '@zentrova-one/ui';
import { humanizeError } from '../api';
import { useCreateDialogStore } from '../manifest';
import { MemberPicker, type MemberOption } from '../members';
import { useAppStore, type ViewTarget } from '../navigation';
import {
  CHANNEL_NAME_MAX,
  EMPTY_CREATE_FORM,
  createReady,
  dateTimeFieldValue,
  scheduleReady,
  PICK_FUTURE_TEXT,
  scheduledInPast,
  type CreateForm,
  type CreateLayout,
} from './create_form';

/** The shared form's own texts; a dialog's title and description are its feature's. */
export const CREATE_FORM_TEXT = {
  meetingTitle: 'Meeting title',
  meetingDescription: 'Description (optional)',
  dateAndTime: 'Date and time',
  invitees: 'Invitees',
  inviteNote: "Invite members — they'll be notified when the meeting starts.",
  pickFuture: PICK_FUTURE_TEXT,
  startNow: 'Start now',
  schedule: 'Schedule',
  channelName: 'Channel name',
  projectName: 'Project name',
  privateChannel: 'Private channel',
  members: 'Members',
  create: 'Create',
  creating: 'Creating…',
  cancel: 'Cancel',
};
const T = CREATE_FORM_TEXT;

/** Makes the record of the form in the workspace and answers the view and parameters to open. */
export type CreateRecord = (form: CreateForm, workspaceId: string | null) => Promise<ViewTarget>;

export interface CreateRecordDialogProps {
  /** Which fields the form shows. */
  layout: CreateLayout;
  /** The dialog's title and description, and what a failure without a reason says. */
  texts: { title: string; description: string; failed?: string };
  create: CreateRecord;
  /** The organisation's members to pick from. */
  directory: { options: readonly MemberOption[]; isLoading: boolean };
  onClose(): void;
}

/**
 * A quick action's create dialog: a name, members, a time as the layout asks;
 * on success it closes and opens the made record's view. Creates in the active
 * workspace, else in the one the opening screen named.
 */
export function CreateRecordDialog({ layout: kind, texts, create, directory, onClose }: CreateRecordDialogProps) {
  const [form, setForm] = useState<CreateForm>(EMPTY_CREATE_FORM);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const activeWorkspaceId = useAppStore((s) => s.activeWorkspaceId);
  const fallbackWorkspaceId = useCreateDialogStore((s) => s.fallbackWorkspaceId);
  const workspaceId = activeWorkspaceId ?? fallbackWorkspaceId;

  const reset = () => {
    setForm(EMPTY_CREATE_FORM);
    setError(null);
    setBusy(false);
  };
  const close = () => {
    reset();
    onClose();
  };

  const now = Date.now();
  const run = async (sent: CreateForm) => {
    if (!createReady(kind, sent) || busy) return;
    setBusy(true);
    setError(null);
    try {
      const target = await create(sent, workspaceId);
      close();
      useAppStore.getState().setActiveView(target.view, target.params);
    } catch (failure) {
      setError(humanizeError(failure, texts.failed));
      setBusy(false);
    }
  };
  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (kind === 'meeting') {
      if (scheduleReady(form, Date.now())) void run(form);
    } else void run(form);
  };

  const showsName = kind === 'channel' || kind === 'project' || kind === 'meeting';
  const showsMembers = kind === 'direct' || kind === 'project' || kind === 'meeting' || (kind === 'channel' && form.private);
  const past = kind === 'meeting' && scheduledInPast(form, now);

  return (
    <Dialog open onOpenChange={(open) => !open && close()}>
      <DialogContent data-testid="create-dialog" className="max-w-lg">
        <DialogHeader>
          <DialogTitle>{texts.title}</DialogTitle>
          <DialogDescription>{texts.description}</DialogDescription>
        </DialogHeader>
        <form onSubmit={submit} className="flex flex-col gap-4">
          {showsName && (
            <label className="flex flex-col gap-1.5 text-sm font-medium text-text">
              {kind === 'project' ? T.projectName : kind === 'meeting' ? T.meetingTitle : T.channelName}
              <Input autoFocus maxLength={kind === 'meeting' ? undefined : CHANNEL_NAME_MAX} value={form.name} onChange={(e) => setForm({ ...form, name: e.target.value })} />
            </label>
          )}
          {kind === 'meeting' && (
            <>
              <label className="flex flex-col gap-1.5 text-sm font-medium text-text">
                {T.meetingDescription}
                <textarea
                  rows={2}
                  value={form.description}
                  onChange={(e) => setForm({ ...form, description: e.target.value })}
                  className="rounded-md border border-border bg-surface px-3 py-2 text-sm font-normal outline-none focus:border-primary"
                />
              </label>
              <label className="flex flex-col gap-1.5 text-sm font-medium text-text">
                {T.dateAndTime}
                <Input
                  type="datetime-local"
                  min={dateTimeFieldValue(now)}
                  value={form.scheduledAt}
                  aria-invalid={past || undefined}
                  onChange={(e) => setForm({ ...form, scheduledAt: e.target.value })}
                />
                {past && <span className="text-xs font-normal text-error">{T.pickFuture}</span>}
              </label>
            </>
          )}
          {kind === 'channel' && (
            <button
              type="button"
              role="switch"
              aria-checked={form.private}
              onClick={() => setForm({ ...form, private: !form.private })}
              className="flex items-center justify-between gap-3 text-sm font-medium text-text"
            >
              {T.privateChannel}
              <span className={cn('flex h-5 w-9 items-center rounded-full p-0.5 transition-colors', form.private ? 'bg-primary' : 'bg-border')}>
                <span className={cn('size-4 rounded-full bg-white shadow transition-transform', form.private && 'translate-x-4')} />
              </span>
            </button>
          )}
          {showsMembers && (
            <div className="flex flex-col gap-1.5">
              <span className="text-sm font-medium text-text">{kind === 'meeting' ? T.invitees : T.members}</span>
              {kind === 'meeting' && <span className="text-xs text-text-muted">{T.inviteNote}</span>}
              <MemberPicker
                options={directory.options}
                loading={directory.isLoading}
                selected={form.memberIds}
                onChange={(memberIds) => setForm({ ...form, memberIds })}
              />
            </div>
          )}
          {error && <p role="alert" className="text-sm text-error">{error}</p>}
          <div className="flex justify-end gap-2">
            <Button type="button" variant="secondary" onClick={close}>{T.cancel}</Button>
            {kind === 'meeting' ? (
              <>
                <Button type="button" variant="secondary" disabled={!createReady('meeting', form) || busy} onClick={() => void run({ ...form, scheduledAt: '' })}>
                  {T.startNow}
                </Button>
                <Button type="submit" disabled={!scheduleReady(form, now) || busy}>{busy ? T.creating : T.schedule}</Button>
              </>
            ) : (
              <Button type="submit" disabled={!createReady(kind, form) || busy}>{busy ? T.creating : T.create}</Button>
            )}
          </div>
        </form>
      </DialogContent>
    </Dialog>
  );
}
