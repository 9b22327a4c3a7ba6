import { useRef, useState, type FormEvent } from 'react';
import { Download, Paperclip, X } from 'lucide-react';
import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { Badge, Button, formatAttachmentSize, Input, toast, toastError } from '@zentrova-one/ui';
import { humanizeError } from '../../app/api';
import { downloadFileToDisk, uploadFile } from '../../app/files';
import { useActiveOrganisationKey } from '../../app/query';
import { useRoles } from '../../app/members';
import { usePermissions } from '../../app/permissions';
import { addAttachments, ASSIGNABLE_ROLE_NAMES, ticketReady } from './ticket_rules';
import { createTicket, getTickets, type Ticket, type TicketInput } from './tickets_api';

export const TICKETS_TEXT = {
  raise: 'Raise a ticket',
  raiseText: 'Submit an internal support ticket and choose which role it should be assigned to.',
  subject: 'Subject',
  subjectPlaceholder: 'Brief summary of the issue',
  category: 'Category',
  priority: 'Priority',
  assignTo: 'Assign to role',
  loadingRoles: 'Loading roles…',
  selectRole: 'Select a role',
  rolesFailed: 'Failed to load roles: ',
  description: 'Description',
  descriptionPlaceholder: 'Describe the issue in detail...',
  attachments: 'Attachments',
  attach: 'Attach images, videos, or documents',
  remove: (name: string) => `Remove ${name}`,
  submit: 'Submit ticket',
  submitting: 'Submitting…',
  submitted: 'Ticket submitted.',
  failed: 'Failed to submit ticket',
  mine: 'My tickets',
  assigned: (role: string, date: string) => `Assigned to ${role} · ${date}`,
  ticketAttachments: (subject: string) => `Attachments of ${subject}`,
  download: (name: string) => `Download ${name}`,
  downloadFailed: "Couldn't download attachment",
  none: 'No tickets yet',
  noneText: 'Tickets you raise will appear here, along with their status.',
};
const T = TICKETS_TEXT;
const CATEGORIES = ['Account', 'Billing', 'Technical issue', 'Feature request', 'Other'];
const PRIORITIES: Array<[string, string]> = [['low', 'Low'], ['medium', 'Medium'], ['high', 'High'], ['urgent', 'Urgent']];
const EMPTY = { subject: '', description: '', category: CATEGORIES[0]!, priority: 'medium', assigneeRoleId: '' };
const priorityLabel = (value: string) => PRIORITIES.find(([v]) => v === value)?.[1] ?? value;
const field = 'w-full rounded-md border border-border bg-surface px-2 py-1.5 text-sm text-text';

/** Saves an attachment where the member chooses; a failure is shown, the list stays as it is. */
async function downloadAttachment(attachment: Ticket['attachments'][number]): Promise<void> {
  try {
    await downloadFileToDisk(attachment.fileId, attachment.name);
  } catch {
    toast.error(T.downloadFailed);
  }
}

function TicketAttachments({ ticket }: { ticket: Ticket }) {
  const attachments = ticket.attachments ?? [];
  if (attachments.length === 0) return null;
  return (
    <ul aria-label={T.ticketAttachments(ticket.subject)} className="mt-2 flex flex-wrap gap-1.5">
      {attachments.map((a) => (
        <li key={a.fileId}>
          <button type="button" aria-label={T.download(a.name)} onClick={() => void downloadAttachment(a)}
            className="flex items-center gap-1.5 rounded-md border border-border px-2 py-1 text-xs text-text-secondary hover:bg-border/40">
            <Paperclip aria-hidden className="size-3" />
            <span className="max-w-48 truncate">{a.name}</span>
            <span className="text-text-muted">{formatAttachmentSize(a.size)}</span>
            <Download aria-hidden className="size-3" />
          </button>
        </li>
      ))}
    </ul>
  );
}

/** Support tickets: raise one to a role of the organisation, and follow the member's own. */
export default function TicketsTab() {
  const org = useActiveOrganisationKey();
  const client = useQueryClient();
  const roles = useRoles();
  const { user } = usePermissions();
  const tickets = useQuery({ queryKey: ['tickets', org, 'mine'], queryFn: () => getTickets(org), enabled: org !== 'none' });
  // The organisation's list also holds the tickets routed to the member's role: here only their own.
  const mine = (tickets.data ?? []).filter((t) => !t.requesterId || t.requesterId === user?.id);
  const [form, setForm] = useState(EMPTY);
  const [files, setFiles] = useState<File[]>([]);
  const picker = useRef<HTMLInputElement>(null);
  const assignable = (roles.data ?? []).filter((r) => ASSIGNABLE_ROLE_NAMES.includes(r.name));
  const roleName = (id: string) => {
    const role = (roles.data ?? []).find((r) => r.id === id);
    return role ? role.description || role.name : '—';
  };

  const submit = useMutation({
    meta: { suppressErrorToast: true },
    mutationFn: async () => {
      const attachments: TicketInput['attachments'] = [];
      for (const file of files) {
        const stored = await uploadFile(file);
        attachments.push({ fileId: stored.id, name: file.name, size: file.size, mimeType: file.type || 'application/octet-stream' });
      }
      return createTicket(org, { ...form, subject: form.subject.trim(), description: form.description.trim(), attachments });
    },
    onSuccess: () => {
      toast.success(T.submitted);
      setForm(EMPTY);
      setFiles([]);
      return client.invalidateQueries({ queryKey: ['tickets', org] });
    },
    onError: (error) => toastError(error, T.failed),
  });

  const onSubmit = (event: FormEvent) => {
    event.preventDefault();
    if (ticketReady(form) && !submit.isPending) submit.mutate();
  };

  return (
    <div className="grid gap-6 lg:grid-cols-2">
      <form onSubmit={onSubmit} className="flex flex-col gap-3 rounded-lg border border-border bg-surface-elevated p-4" data-testid="ticket-form">
        <div>
          <h2 className="text-base font-semibold text-text">{T.raise}</h2>
          <p className="text-sm text-text-secondary">{T.raiseText}</p>
        </div>
        <label className="flex flex-col gap-1 text-sm font-medium">{T.subject}
          <Input placeholder={T.subjectPlaceholder} value={form.subject} onChange={(e) => setForm({ ...form, subject: e.target.value })} />
        </label>
        <div className="grid grid-cols-2 gap-3">
          <label className="flex flex-col gap-1 text-sm font-medium">{T.category}
            <select className={field} value={form.category} onChange={(e) => setForm({ ...form, category: e.target.value })}>{CATEGORIES.map((c) => <option key={c}>{c}</option>)}</select>
          </label>
          <label className="flex flex-col gap-1 text-sm font-medium">{T.priority}
            <select className={field} value={form.priority} onChange={(e) => setForm({ ...form, priority: e.target.value })}>{PRIORITIES.map(([v, l]) => <option key={v} value={v}>{l}</option>)}</select>
          </label>
        </div>
        <label className="flex flex-col gap-1 text-sm font-medium">{T.assignTo}
          <select className={field} value={form.assigneeRoleId} disabled={roles.isPending} onChange={(e) => setForm({ ...form, assigneeRoleId: e.target.value })}>
            <option value="">{roles.isPending ? T.loadingRoles : T.selectRole}</option>
            {assignable.map((r) => <option key={r.id} value={r.id}>{r.description || r.name}</option>)}
          </select>
          {roles.isError && <span className="text-xs text-error">{T.rolesFailed}{humanizeError(roles.error)}</span>}
        </label>
        <label className="flex flex-col gap-1 text-sm font-medium">{T.description}
          <textarea className={field} rows={4} placeholder={T.descriptionPlaceholder} value={form.description} onChange={(e) => setForm({ ...form, description: e.target.value })} />
        </label>
        <div className="flex flex-col gap-1 text-sm font-medium">{T.attachments}
          <input ref={picker} type="file" multiple hidden onChange={(e) => {
            // read the picked files before clearing the field (so the same file can be picked again)
            const picked = [...(e.target.files ?? [])];
            e.target.value = '';
            setFiles((f) => addAttachments(f, picked));
          }} />
          <button type="button" onClick={() => picker.current?.click()} className="flex items-center gap-2 rounded-md border border-dashed border-border px-3 py-2 text-sm font-normal text-text-secondary hover:bg-border/40">
            <Paperclip aria-hidden className="size-4" />{T.attach}
          </button>
          {files.map((f) => (
            <span key={`${f.name}:${f.size}`} className="flex items-center gap-2 text-xs font-normal text-text-secondary">
              {f.name}
              <button type="button" aria-label={T.remove(f.name)} onClick={() => setFiles(files.filter((x) => x !== f))}><X aria-hidden className="size-3" /></button>
            </span>
          ))}
        </div>
        <Button type="submit" disabled={!ticketReady(form) || submit.isPending} className="self-end">{submit.isPending ? T.submitting : T.submit}</Button>
      </form>
      <section className="flex flex-col gap-3">
        <h2 className="text-base font-semibold text-text">{T.mine}</h2>
        {mine.length === 0 ? (
          <div className="rounded-lg border border-border p-6 text-center">
            <p className="text-sm font-medium text-text">{T.none}</p>
            <p className="text-xs text-text-muted">{T.noneText}</p>
          </div>
        ) : (
          <ul data-testid="my-tickets" className="flex flex-col gap-2">
            {mine.map((t) => (
              <li key={t.id} className="rounded-lg border border-border bg-surface-elevated p-3">
                <div className="flex items-center gap-2">
                  <span className="flex-1 font-medium text-text">{t.subject}</span>
                  <Badge variant="secondary">{t.status.replace('_', ' ')}</Badge>
                  <Badge variant={t.priority === 'urgent' || t.priority === 'high' ? 'warning' : 'secondary'}>{priorityLabel(t.priority)}</Badge>
                </div>
                <p className="mt-1 text-sm text-text-secondary">{t.description}</p>
                <p className="mt-1 text-xs text-text-muted">{T.assigned(roleName(t.assigneeRoleId), new Date(t.createdAt).toLocaleDateString())}</p>
                <TicketAttachments ticket={t} />
              </li>
            ))}
          </ul>
        )}
      </section>
    </div>
  );
}
