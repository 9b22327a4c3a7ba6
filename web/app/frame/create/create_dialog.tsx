import { useState, type FormEvent } from 'react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, Input, cn } from '@zentrova-one/ui';
import { humanizeError } from '../../api';
import { useCreateChannel, useCreateDirectChannel } from '../../../messaging/queries';
import { useCreateProject } from '../../../projects/queries';
import { createMeeting, meetingViewOf } from '../../../calls';
import { useAppStore, type ViewTarget } from '../../navigation';
import { MemberPicker } from '../members/components/member_picker';
import { useMemberDirectory } from '../members/use_member_directory';
import { useCreateDialogStore } from '../../manifest';
import {
  CHANNEL_NAME_MAX,
  EMPTY_CREATE_FORM,
  channelMemberIds,
  createReady,
  dateTimeFieldValue,
  scheduleReady,
  scheduledInPast,
  scheduledTime,
  type CreateForm,
  type CreateKind,
} from './create_form';

export const CREATE_DIALOG_TEXT = {
  channel: { title: 'Create channel', description: 'Create a public or private space for your team.', failed: "Couldn't create the channel." },
  direct: { title: 'New direct message', description: 'Choose one or more organisation members.', failed: "Couldn't start the conversation." },
  project: { title: 'Create project', description: 'Create a project and choose its initial members.', failed: undefined },
  meeting: { title: 'Schedule meeting', description: 'Start an instant meeting or schedule one for later.', failed: undefined },
  meetingTitle: 'Meeting title',
  meetingDescription: 'Description (optional)',
  dateAndTime: 'Date and time',
  invitees: 'Invitees',
  inviteNote: "Invite members — they'll be notified when the meeting starts.",
  pickFuture: 'Pick a future date and time.',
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
const T = CREATE_DIALOG_TEXT;

/** Makes the record of a kind and answers the view and parameters to open. */
export type CreateAction = (form: CreateForm, workspaceId: string | null) => Promise<ViewTarget>;

function useCreateActions(extra: Partial<Record<CreateKind, CreateAction>>): Partial<Record<CreateKind, CreateAction>> {
  const channel = useCreateChannel();
  const direct = useCreateDirectChannel();
  const project = useCreateProject();
  return {
    channel: async (form, workspaceId) => {
      const type = form.private ? 'private' : 'public';
      const made = await channel.mutateAsync({ name: form.name.trim(), workspaceId, type, memberIds: channelMemberIds(form) });
      return { view: 'channel', params: { channelId: made.id } };
    },
    direct: async (form) => {
      const made = await direct.mutateAsync(form.memberIds);
      return { view: 'dm', params: { channelId: made.id } };
    },
    project: async (form, workspaceId) => {
      const made = await project.mutateAsync({ name: form.name.trim(), workspaceId, memberIds: form.memberIds });
      return { view: 'project', params: { projectId: made.id } };
    },
    meeting: async (form, workspaceId) => {
      const at = scheduledTime(form);
      const made = await createMeeting({
        title: form.name.trim(),
        description: form.description.trim(),
        workspaceId,
        scheduledAt: at === null ? null : new Date(at).toISOString(),
        inviteeIds: form.memberIds,
        call: false,
      });
      return { view: meetingViewOf(made), params: { meetingId: made.id } };
    },
    ...extra,
  };
}

export interface CreateDialogProps {
  kind: CreateKind | null;
  onClose(): void;
  /** Further kinds built by other features (a project, for one). */
  actions?: Partial<Record<CreateKind, CreateAction>>;
}

/** The quick actions' create dialog: a channel, a direct message, a project or a meeting, then its view. */
export function CreateDialog({ kind, onClose, actions = {} }: CreateDialogProps) {
  const [form, setForm] = useState<CreateForm>(EMPTY_CREATE_FORM);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const directory = useMemberDirectory();
  const create = useCreateActions(actions);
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
    const action = kind ? create[kind] : undefined;
    if (!kind || !action || !createReady(kind, sent) || busy) return;
    setBusy(true);
    setError(null);
    try {
      const target = await action(sent, workspaceId);
      close();
      useAppStore.getState().setActiveView(target.view, target.params);
    } catch (failure) {
      setError(humanizeError(failure, T[kind].failed));
      setBusy(false);
    }
  };
  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (kind === 'meeting') {
      if (scheduleReady(form, Date.now())) void run(form);
    } else void run(form);
  };

  const texts = kind ? T[kind] : T.channel;
  const showsName = kind === 'channel' || kind === 'project' || kind === 'meeting';
  const showsMembers = kind === 'direct' || kind === 'project' || kind === 'meeting' || (kind === 'channel' && form.private);
  const past = kind === 'meeting' && scheduledInPast(form, now);

  return (
    <Dialog open={kind !== null} onOpenChange={(open) => !open && close()}>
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
              <Button type="submit" disabled={!kind || !createReady(kind, form) || busy || !create[kind]}>{busy ? T.creating : T.create}</Button>
            )}
          </div>
        </form>
      </DialogContent>
    </Dialog>
  );
}
