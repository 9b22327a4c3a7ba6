import { useState, type ReactNode } from 'react';
import { Send } from 'lucide-react';
import { Button, Dialog, DialogContent, DialogHeader, DialogTitle, toast, useConfirm } from '@zentrova-one/ui';
import { DetailPanel } from '@zentrova-one/kit';
import { usePeople } from '../../app/members';
import { openExternalUrl } from '../../app/bridge';
import { socialApi } from '../api';
import { deviceZoneName, isoToTyped, typedTimeToIso } from '../lib/composer';
import { socialPlatformMeta } from '../lib/format';
import { dateAndTimeIn, duplicateBody, editBody, postZone, threadOf, zoneOffsetName, type PostEditForm } from '../lib/post_details';
import { APPROVAL_LABELS, postPlatforms, postStatusLabel, UNTITLED_POST } from '../lib/posts';
import { hasSocialPermission, offersAction } from '../lib/rights';
import { useSocialCampaigns, useSocialMedia, useSocialMutation, useSocialOrganisation, useSocialPermissions, useSocialPost } from '../queries';
import type { SocialPost } from '../types';
import { AssetThumb } from './media_picker';

export const POST_DETAILS_TEXT = {
  details: 'Post Details',
  comments: (n: number) => `Comments (${n})`,
  noPlatforms: 'No platforms',
  notScheduled: 'Not scheduled',
  campaign: 'Campaign:',
  createdBy: (name: string) => `Created by ${name}`,
  targets: 'Targets',
  versions: 'Versions',
  approvals: 'Approval history',
  noApprovals: 'Not submitted for approval yet.',
  viewLive: 'View live post',
  noComments: 'No comments on the approval thread yet.',
  reply: 'Reply on the approval thread…',
  send: 'Send',
  readOnlyThread: "Comments are attached to the post's approval thread.",
  edit: 'Edit',
  duplicate: 'Duplicate',
  delete: 'Delete',
  submit: 'Submit for approval',
  schedule: 'Schedule',
  reschedule: 'Reschedule',
  publish: 'Publish now',
  cancel: 'Cancel schedule',
  updated: 'Post updated',
  duplicated: 'Duplicated as a new draft',
  deleted: 'Post deleted',
  scheduledToast: 'Post scheduled',
  rescheduledToast: 'Post rescheduled',
  editTitle: 'Edit Post',
  titleField: 'Post title (internal)',
  captionField: 'Caption',
  hashtagsField: 'Hashtags (space separated)',
  linkField: 'Link URL (optional)',
  notesField: 'Internal notes',
  noCampaign: 'No campaign',
  scheduleFor: 'Schedule for',
  editNote: 'Saving creates a new version, keeps the existing target accounts & media, and returns the post to draft for re-approval.',
  save: 'Save changes',
  saving: 'Saving…',
  cancelEdit: 'Cancel',
  saved: 'Post updated — saved as a new draft version',
  scheduleDialog: 'Schedule post',
  when: (zone: string) => `Date & time (${zone})`,
  confirmDelete: (title: string) => `Delete "${title}"?`,
  loading: 'Loading…',
};

const field = 'h-8 w-full rounded-md border border-border bg-surface px-2 text-sm text-text';

function Section({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="flex flex-col gap-1">
      <h3 className="text-xs font-semibold tracking-wide text-text-secondary uppercase">{title}</h3>
      {children}
    </section>
  );
}

export interface PostDetailsProps {
  postId: string;
  onClose: () => void;
  /** Open in edit mode (the list's "Edit"). */
  editing?: boolean;
}

/** One post: content, targets, versions, approvals and its thread, with the actions the member's rights and the post's status allow. */
export function PostDetails({ postId, onClose, editing = false }: PostDetailsProps) {
  const query = useSocialPost(postId);
  if (!query.data) {
    const text = query.isError ? query.error.message || 'Something went wrong' : POST_DETAILS_TEXT.loading;
    return <DetailPanel title={POST_DETAILS_TEXT.details} tabs={[{ id: 'details', label: POST_DETAILS_TEXT.details, content: <p className="text-sm text-text-secondary">{text}</p> }]} onClose={onClose} />;
  }
  return <LoadedPost key={`${postId}:${editing}`} post={query.data} onClose={onClose} editing={editing} />;
}

function LoadedPost({ post, onClose, editing }: { post: SocialPost; onClose: () => void; editing: boolean }) {
  const permissions = useSocialPermissions();
  const organisation = useSocialOrganisation();
  const campaigns = useSocialCampaigns().data ?? [];
  const media = useSocialMedia().data ?? [];
  const thread = threadOf(post);
  const people = usePeople([post.ownerId, ...thread.map((c) => c.authorId), ...post.approvals.flatMap((a) => [a.requestedById, a.reviewerId ?? ''])].filter(Boolean));
  const { confirm, dialog } = useConfirm();
  const zone = postZone(post, organisation.timezone, deviceZoneName());
  const version = post.versions[0];
  const title = post.title?.trim() || UNTITLED_POST;
  const offers = (action: Parameters<typeof offersAction>[2]) => offersAction(permissions, post.status, action);
  const mayComment = hasSocialPermission(permissions, 'social.post.approve') || hasSocialPermission(permissions, 'social.post.reject');

  const [mode, setMode] = useState<'view' | 'edit'>(editing && offers('edit') ? 'edit' : 'view');
  const [scheduling, setScheduling] = useState(false);
  const [reply, setReply] = useState('');
  const act = useSocialMutation(async ({ run }: { run: () => Promise<unknown>; done: string; close?: boolean }) => run());
  const perform = (run: () => Promise<unknown>, done: string, close = false) =>
    act.mutate({ run, done, close }, { onSuccess: () => { toast.success(done); if (close) onClose(); } });

  const remove = async () => {
    if (!(await confirm({ message: POST_DETAILS_TEXT.confirmDelete(title), confirmLabel: POST_DETAILS_TEXT.delete }))) return;
    perform(() => socialApi.deletePost(post.id), POST_DETAILS_TEXT.deleted, true);
  };

  const sendReply = () => {
    const body = reply.trim();
    const newest = post.approvals[0];
    if (!body || !newest) return;
    perform(() => socialApi.commentApproval(newest.id, body), POST_DETAILS_TEXT.updated);
    setReply('');
  };

  const when = post.scheduledAt ? dateAndTimeIn(post.scheduledAt, zone) : null;
  const buttons = (
    <div className="flex flex-wrap gap-2">
      {offers('edit') && mode === 'view' && <Button size="sm" variant="secondary" onClick={() => setMode('edit')}>{POST_DETAILS_TEXT.edit}</Button>}
      {offers('submit') && <Button size="sm" variant="secondary" disabled={act.isPending} onClick={() => perform(() => socialApi.submitPost(post.id), POST_DETAILS_TEXT.updated)}>{POST_DETAILS_TEXT.submit}</Button>}
      {offers('schedule') && <Button size="sm" variant="secondary" onClick={() => setScheduling(true)}>{post.status === 'scheduled' ? POST_DETAILS_TEXT.reschedule : POST_DETAILS_TEXT.schedule}</Button>}
      {offers('publish') && <Button size="sm" disabled={act.isPending} onClick={() => perform(() => socialApi.publishPost(post.id), POST_DETAILS_TEXT.updated)}>{POST_DETAILS_TEXT.publish}</Button>}
      {offers('cancel') && <Button size="sm" variant="secondary" disabled={act.isPending} onClick={() => perform(() => socialApi.cancelPost(post.id), POST_DETAILS_TEXT.updated)}>{POST_DETAILS_TEXT.cancel}</Button>}
      {offers('duplicate') && <Button size="sm" variant="secondary" disabled={act.isPending} onClick={() => perform(() => socialApi.createPost(duplicateBody(post)), POST_DETAILS_TEXT.duplicated)}>{POST_DETAILS_TEXT.duplicate}</Button>}
      {offers('delete') && <Button size="sm" variant="destructive" disabled={act.isPending} onClick={() => void remove()}>{POST_DETAILS_TEXT.delete}</Button>}
    </div>
  );

  const details = mode === 'edit' ? (
    <PostEditor post={post} zone={zone} campaigns={campaigns} onDone={() => setMode('view')} />
  ) : (
    <div className="flex flex-col gap-4 text-sm">
      <div className="flex flex-wrap items-center gap-1">
        {postPlatforms(post).length === 0 ? <span className="text-text-secondary">{POST_DETAILS_TEXT.noPlatforms}</span> : postPlatforms(post).map((p) => (
          <span key={p} className="rounded px-1.5 text-xs text-white" style={{ backgroundColor: socialPlatformMeta(p).color }}>{socialPlatformMeta(p).label}</span>
        ))}
      </div>
      <p>{when ? `${when.date} · ${when.time} (${zoneOffsetName(zone, new Date(post.scheduledAt!))})` : POST_DETAILS_TEXT.notScheduled}</p>
      {(version?.mediaAssetIds.length ?? 0) > 0 && (
        <div className="flex flex-wrap gap-2">
          {version!.mediaAssetIds.slice(0, 5).map((id) => {
            const asset = media.find((m) => m.id === id);
            return asset ? <AssetThumb key={id} asset={asset} className="size-16" /> : null;
          })}
        </div>
      )}
      <p className="whitespace-pre-wrap break-words">{version?.caption}</p>
      {(version?.hashtags.length ?? 0) > 0 && <p className="text-primary">{version!.hashtags.map((h) => `#${h}`).join(' ')}</p>}
      {version?.linkUrl && <button type="button" className="truncate text-left text-primary underline" onClick={() => void openExternalUrl(version.linkUrl!)}>{version.linkUrl}</button>}
      <Section title={POST_DETAILS_TEXT.targets}>
        <ul className="flex flex-col gap-1">
          {post.targets.map((t) => {
            const provider = t.provider || t.account?.provider || '';
            return (
              <li key={t.id} className="flex flex-wrap items-center justify-between gap-2">
                <span>{socialPlatformMeta(provider).label} · {t.account?.displayName ?? provider}</span>
                <span className="flex items-center gap-2">
                  <span className={t.status === 'failed' ? 'text-error' : t.status === 'published' ? 'text-success' : 'text-text-secondary'}>{postStatusLabel(t.status)}</span>
                  {t.providerPostUrl && <button type="button" className="text-primary underline" onClick={() => void openExternalUrl(t.providerPostUrl!)}>{POST_DETAILS_TEXT.viewLive}</button>}
                </span>
                {t.lastError && <span className="w-full text-xs text-error">{t.lastError}</span>}
              </li>
            );
          })}
        </ul>
      </Section>
      <p>{POST_DETAILS_TEXT.campaign} {post.campaign?.name ?? '—'}</p>
      <p>{POST_DETAILS_TEXT.createdBy(people.name(post.ownerId))}</p>
      {post.lastError && <p className="text-error">{post.lastError}</p>}
      <Section title={POST_DETAILS_TEXT.versions}>
        <ol className="flex flex-col gap-1">
          {post.versions.map((v, i) => (
            <li key={v.version ?? i} className="truncate">
              <span className="font-medium">v{v.version ?? post.currentVersion - i}</span> · {v.caption || '—'}
            </li>
          ))}
        </ol>
      </Section>
      <Section title={POST_DETAILS_TEXT.approvals}>
        {post.approvals.length === 0 ? <p className="text-text-secondary">{POST_DETAILS_TEXT.noApprovals}</p> : (
          <ul className="flex flex-col gap-1">
            {post.approvals.map((a) => (
              <li key={a.id}>
                {APPROVAL_LABELS[a.status] ?? a.status} · v{a.version} · {people.name(a.requestedById)}
                {a.decidedAt && a.reviewerId ? ` → ${people.name(a.reviewerId)}` : ''}
              </li>
            ))}
          </ul>
        )}
      </Section>
      {buttons}
    </div>
  );

  const comments = (
    <div className="flex flex-col gap-3 text-sm">
      {thread.length === 0 ? <p className="text-text-secondary">{POST_DETAILS_TEXT.noComments}</p> : (
        <ul className="flex flex-col gap-2">
          {thread.map((c) => (
            <li key={c.id}>
              <p className="text-xs text-text-secondary">{people.name(c.authorId)} · {new Date(c.createdAt).toLocaleString()}</p>
              <p className="whitespace-pre-wrap">{c.body}</p>
            </li>
          ))}
        </ul>
      )}
      {mayComment && post.approvals.length > 0 ? (
        <div className="flex gap-2">
          <input
            aria-label={POST_DETAILS_TEXT.reply}
            placeholder={POST_DETAILS_TEXT.reply}
            value={reply}
            onChange={(e) => setReply(e.target.value)}
            onKeyDown={(e) => e.key === 'Enter' && sendReply()}
            className={field}
          />
          <Button size="icon" aria-label={POST_DETAILS_TEXT.send} onClick={sendReply}><Send aria-hidden className="size-4" /></Button>
        </div>
      ) : (
        <p className="text-xs text-text-secondary">{POST_DETAILS_TEXT.readOnlyThread}</p>
      )}
    </div>
  );

  return (
    <>
      <DetailPanel
        title={title}
        statusLabel={<span className="rounded bg-border/60 px-1.5 text-xs">{postStatusLabel(post.status)}</span>}
        subtitle={`v${post.currentVersion}`}
        tabs={[
          { id: 'details', label: POST_DETAILS_TEXT.details, content: details },
          { id: 'comments', label: POST_DETAILS_TEXT.comments(thread.length), content: comments },
        ]}
        onClose={onClose}
      />
      <ScheduleDialog
        open={scheduling}
        onOpenChange={setScheduling}
        zone={zone}
        initial={isoToTyped(post.scheduledAt, zone)}
        onSchedule={(at) =>
          perform(() => socialApi.schedulePost(post.id, at, zone), post.status === 'scheduled' ? POST_DETAILS_TEXT.rescheduledToast : POST_DETAILS_TEXT.scheduledToast)
        }
      />
      {dialog}
    </>
  );
}

function ScheduleDialog({ open, onOpenChange, zone, initial, onSchedule }: { open: boolean; onOpenChange: (o: boolean) => void; zone: string; initial: string; onSchedule: (iso: string) => void }) {
  const [text, setText] = useState(initial);
  const at = typedTimeToIso(text, zone);
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent>
        <DialogHeader><DialogTitle>{POST_DETAILS_TEXT.scheduleDialog}</DialogTitle></DialogHeader>
        <label className="flex flex-col gap-1 text-sm">
          {POST_DETAILS_TEXT.when(zone)}
          <input type="datetime-local" value={text} onChange={(e) => setText(e.target.value)} className={field} />
        </label>
        <div className="flex justify-end">
          <Button disabled={!at} onClick={() => { onSchedule(at!); onOpenChange(false); }}>{POST_DETAILS_TEXT.schedule}</Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}

function PostEditor({ post, zone, campaigns, onDone }: { post: SocialPost; zone: string; campaigns: ReadonlyArray<{ id: string; name: string }>; onDone: () => void }) {
  const v = post.versions[0];
  const [form, setForm] = useState<PostEditForm>({
    title: post.title ?? '', caption: v?.caption ?? '', hashtags: (v?.hashtags ?? []).join(' '), linkUrl: v?.linkUrl ?? '', notes: post.notes ?? '',
    campaignId: post.campaignId ?? post.campaign?.id ?? '', scheduleAt: isoToTyped(post.scheduledAt, zone),
  });
  const save = useSocialMutation((body: ReturnType<typeof editBody>) => socialApi.updatePost(post.id, body));
  const set = (key: keyof PostEditForm) => (e: { target: { value: string } }) => setForm((f) => ({ ...f, [key]: e.target.value }));
  const T = POST_DETAILS_TEXT;
  return (
    <form
      aria-label={T.editTitle}
      className="flex flex-col gap-2 text-sm"
      onSubmit={(e) => {
        e.preventDefault();
        save.mutate(editBody(post, form, zone), { onSuccess: () => { toast.success(T.saved); onDone(); } });
      }}
    >
      <h3 className="font-semibold">{T.editTitle}</h3>
      <label className="flex flex-col gap-1">{T.titleField}<input value={form.title} onChange={set('title')} className={field} /></label>
      <label className="flex flex-col gap-1">{T.captionField}<textarea value={form.caption} onChange={set('caption')} rows={5} className="rounded-md border border-border bg-surface p-2" /></label>
      <label className="flex flex-col gap-1">{T.hashtagsField}<input value={form.hashtags} onChange={set('hashtags')} className={field} /></label>
      <label className="flex flex-col gap-1">{T.linkField}<input value={form.linkUrl} onChange={set('linkUrl')} className={field} /></label>
      <label className="flex flex-col gap-1">{T.notesField}<textarea value={form.notes} onChange={set('notes')} rows={2} className="rounded-md border border-border bg-surface p-2" /></label>
      <select aria-label="Campaign" value={form.campaignId} onChange={set('campaignId')} className={field}>
        <option value="">{T.noCampaign}</option>
        {campaigns.map((c) => <option key={c.id} value={c.id}>{c.name}</option>)}
      </select>
      <label className="flex flex-col gap-1">{`${T.scheduleFor} (${zone})`}<input type="datetime-local" value={form.scheduleAt} onChange={set('scheduleAt')} className={field} /></label>
      <p className="text-xs text-text-secondary">{T.editNote}</p>
      <div className="flex gap-2">
        <Button type="submit" size="sm" disabled={save.isPending}>{save.isPending ? T.saving : T.save}</Button>
        <Button type="button" size="sm" variant="ghost" onClick={onDone}>{T.cancelEdit}</Button>
      </div>
    </form>
  );
}
