import { useContext, useEffect, useMemo, useRef, useState } from 'react';
import { useQueryClient } from '@tanstack/react-query';
import { Check, ChevronDown, ChevronUp, ClipboardList, Copy, Hand, Mic, MicOff, Paperclip, Reply, Send, Smile, Video, VideoOff, X } from 'lucide-react';
import { toast, toastError, UserAvatar } from '@zentrova-one/ui';
import { useMembers } from '../../app/members';
import type { User } from '../../app/api';
import { copyToClipboard, openExternalUrl } from '../../app/bridge';
import { getUserDisplayName } from '../../app/lib';
import { useUsers } from '../../app/query';
import { useHasPermission } from '../../app/permissions';
import { AttachmentPreview } from '../../app/preview';
import { RealtimeContext } from '../../app/realtime';
import { inviteMeetingParticipants, type MeetingMessage } from '../api';
import { meetingKeys } from '../keys';
import { CreateTaskFromMessageDialog, type TaskSource } from '../../messaging';
import { ReactionMenu } from './reaction_menu';
import { COMMON_REACTIONS, linkPieces, usTime, type MediaFlags } from './room_rules';
import type { CallRoomModel } from './use_call_room';

export interface PanelRow {
  key: string;
  userId?: string;
  name: string;
  subtitle: 'Host' | 'Participant' | 'Guest' | 'Invited';
  isYou?: boolean;
  audioOn?: boolean;
  videoOn?: boolean;
  raisedHand?: boolean;
  user?: User;
}

export interface CallSidePanelProps {
  room: CallRoomModel;
  joinedRows: PanelRow[];
  waitingRows: PanelRow[];
  meetingId: string;
  kind: 'video' | 'audio';
  isHost: boolean;
  mobile: boolean;
  onToggleAudio(): void;
  onToggleVideo(): void;
  onClose?: () => void;
}

function Section({ title, expandLabel, collapseLabel, children }: { title: string; expandLabel: string; collapseLabel: string; children: React.ReactNode }) {
  const [open, setOpen] = useState(true);
  return (
    <section className="flex min-h-0 flex-col">
      <button type="button" onClick={() => setOpen((o) => !o)} aria-label={open ? collapseLabel : expandLabel} className="flex items-center justify-between py-2 text-sm font-semibold">
        {title} {open ? <ChevronUp className="size-4" /> : <ChevronDown className="size-4" />}
      </button>
      {open && children}
    </section>
  );
}

function MessageText({ content }: { content: string }) {
  return (
    <p className="text-sm break-words whitespace-pre-wrap">
      {linkPieces(content).map((piece, i) =>
        piece.href ? (
          <a key={i} href={piece.href} className="text-primary underline" onClick={(e) => (e.preventDefault(), void openExternalUrl(piece.href!))}>
            {piece.text}
          </a>
        ) : (
          <span key={i}>{piece.text}</span>
        ),
      )}
    </p>
  );
}

export function CallSidePanel({ room, joinedRows, waitingRows, meetingId, kind, isHost, mobile, onToggleAudio, onToggleVideo, onClose }: CallSidePanelProps) {
  const realtime = useContext(RealtimeContext);
  const queryClient = useQueryClient();
  const [ringing, setRinging] = useState<Set<string>>(new Set());
  const [draft, setDraft] = useState('');
  const [replyTo, setReplyTo] = useState<MeetingMessage | null>(null);
  const [editing, setEditing] = useState<{ id: string; text: string } | null>(null);
  const [copiedId, setCopiedId] = useState<string | null>(null);
  const [adding, setAdding] = useState(false);
  const [reacting, setReacting] = useState(false);
  const [taskSource, setTaskSource] = useState<TaskSource | null>(null);
  const canCreateTask = useHasPermission('collaboration.task.create');
  const fileInput = useRef<HTMLInputElement>(null);
  const list = useRef<HTMLDivElement>(null);
  const members = useMembers().data ?? [];
  const taken = useMemo(() => new Set([...joinedRows, ...waitingRows].map((r) => r.userId).filter(Boolean).concat([...ringing])), [joinedRows, waitingRows, ringing]);
  const candidates = members.filter((m) => !taken.has(m.userId));
  const candidateUsers = useUsers(candidates.map((m) => m.userId)).data ?? [];

  useEffect(() => {
    list.current?.scrollTo?.({ top: list.current.scrollHeight });
    room.markChatRead();
    // Every change of the list marks the chat read while it is on screen.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [room.messages]);

  useEffect(() => {
    if (!realtime) return;
    const clear = (ids: unknown) =>
      setRinging((set) => {
        const next = new Set(set);
        for (const id of Array.isArray(ids) ? ids : [ids]) if (typeof id === 'string') next.delete(id);
        return next;
      });
    const forMe = (p: unknown) => (p && typeof p === 'object' ? (p as Record<string, unknown>) : {});
    const offs = [
      realtime.onRealtimeEvent('call.response', (p) => forMe(p).meetingId === meetingId && clear(forMe(p).userId)),
      realtime.onRealtimeEvent('call.ring.expired', (p) => forMe(p).meetingId === meetingId && clear(forMe(p).userIds)),
      realtime.onRealtimeEvent('call.unavailable', (p) => forMe(p).meetingId === meetingId && clear(forMe(p).userIds)),
    ];
    return () => offs.forEach((off) => off());
  }, [realtime, meetingId]);

  const ring = (userIds: string[]) => {
    realtime?.sendCallRing({ meetingId, kind, callerName: room.localName, userIds } as never, { trackOutgoing: false });
    setRinging((set) => new Set([...set, ...userIds]));
  };

  const invite = async (userId: string) => {
    setAdding(false);
    const user = candidateUsers.find((u) => u.id === userId);
    try {
      await inviteMeetingParticipants(meetingId, [userId]);
      void queryClient.invalidateQueries({ queryKey: meetingKeys.one(meetingId) });
      ring([userId]);
      toast.success(`Invited ${user ? getUserDisplayName(user) : 'member'} to join the call`);
    } catch (error) {
      toastError(error, "Couldn't invite that person to the call.");
    }
  };

  const send = () => {
    if (!draft.trim()) return;
    const text = draft;
    setDraft('');
    void room.sendMessage(text, replyTo?.id ?? null);
    setReplyTo(null);
  };

  const senderOf = (m: MeetingMessage) => (m.userId === room.localUserId ? 'You' : m.senderName || room.nameOf(m.userId));
  const moderate = (row: PanelRow, media: 'audio' | 'video', on: boolean) => room.moderate({ key: row.key, ...(row.userId ? { userId: row.userId } : {}) }, media, on);
  const media = (row: PanelRow): MediaFlags | undefined => room.participantMedia.get(row.userId ?? row.key);

  return (
    <aside className={`flex h-full w-full flex-col gap-2 overflow-hidden bg-surface p-3 text-text ${mobile ? '' : 'md:w-80'}`} data-testid="call-side-panel">
      {mobile && onClose && (
        <button type="button" aria-label="Close participants" onClick={onClose} className="self-end">
          <X className="size-5" />
        </button>
      )}
      <Section title="Participants" expandLabel="Expand participants" collapseLabel="Collapse participants">
        <ul className="flex flex-col gap-1">
          {joinedRows.map((row) => {
            const audioOn = row.isYou ? row.audioOn : (media(row)?.audioEnabled ?? row.audioOn);
            const videoOn = row.isYou ? row.videoOn : (media(row)?.videoEnabled ?? row.videoOn);
            return (
              <li key={row.key} className="flex items-center gap-2 text-sm">
                {row.subtitle === 'Guest' ? (
                  <span className="flex size-7 items-center justify-center rounded-full bg-neutral-300 text-xs">{row.name.charAt(0).toUpperCase()}</span>
                ) : (
                  <UserAvatar user={row.user} className="size-7" />
                )}
                <span className="min-w-0 flex-1">
                  <span className="block truncate">
                    {row.name} {row.isYou && '(You)'}
                  </span>
                  <span className="text-xs text-text-secondary">{row.subtitle}</span>
                </span>
                {row.raisedHand && <Hand className="size-4 text-warning" aria-label="Raised hand" />}
                {row.subtitle !== 'Guest' &&
                  (row.isYou ? (
                    <>
                      <button type="button" onClick={onToggleAudio} aria-label={audioOn ? 'Mute' : 'Unmute'}>
                        {audioOn ? <Mic className="size-4" /> : <MicOff className="size-4 text-error" />}
                      </button>
                      {kind === 'video' && (
                        <button type="button" onClick={onToggleVideo} aria-label={videoOn ? 'Stop video' : 'Start video'}>
                          {videoOn ? <Video className="size-4" /> : <VideoOff className="size-4 text-error" />}
                        </button>
                      )}
                    </>
                  ) : isHost ? (
                    <>
                      <button type="button" title={audioOn ? 'Mute participant' : 'Unmute participant'} aria-label={`${audioOn ? 'Mute ' : 'Unmute '}${row.name}`} onClick={() => moderate(row, 'audio', !audioOn)}>
                        {audioOn ? <Mic className="size-4" /> : <MicOff className="size-4 text-error" />}
                      </button>
                      {kind === 'video' && (
                        <button
                          type="button"
                          title={videoOn ? 'Turn off camera' : 'Turn on camera'}
                          aria-label={`${videoOn ? 'Turn off ' : 'Turn on '}${row.name}'s camera`}
                          onClick={() => moderate(row, 'video', !videoOn)}
                        >
                          {videoOn ? <Video className="size-4" /> : <VideoOff className="size-4 text-error" />}
                        </button>
                      )}
                    </>
                  ) : (
                    <>
                      {audioOn ? <Mic className="size-4" aria-label="Microphone on" /> : <MicOff className="size-4 text-error" aria-label="Microphone off" />}
                      {kind === 'video' && (videoOn ? <Video className="size-4" aria-label="Camera on" /> : <VideoOff className="size-4 text-error" aria-label="Camera off" />)}
                    </>
                  ))}
              </li>
            );
          })}
        </ul>
        <p className="mt-2 text-xs font-semibold text-text-secondary">Not yet joined ({waitingRows.length})</p>
        <ul className="flex flex-col gap-1">
          {waitingRows.map((row) => (
            <li key={row.key} className="flex items-center gap-2 text-sm">
              <UserAvatar user={row.user} className="size-7" />
              <span className="min-w-0 flex-1 truncate">{row.name}</span>
              {!row.userId ? (
                <span className="text-xs text-text-secondary">Waiting…</span>
              ) : ringing.has(row.userId) ? (
                <span className="text-xs text-text-secondary">Ringing…</span>
              ) : (
                <button type="button" className="rounded bg-primary px-2 py-0.5 text-xs text-white" onClick={() => ring([row.userId!])}>
                  Call
                </button>
              )}
            </li>
          ))}
        </ul>
        <div className="relative mt-2">
          <button type="button" className="text-sm text-primary" onClick={() => setAdding((a) => !a)}>
            Add Participant
          </button>
          {adding && (
            <div className="absolute z-10 mt-1 w-full rounded-md border border-border bg-surface p-2 shadow">
              <p className="mb-1 text-xs font-semibold">Add organisation member</p>
              {candidates.length === 0 ? (
                <p className="text-xs text-text-secondary">Everyone in the organisation is already invited.</p>
              ) : (
                candidates.map((m) => {
                  const u = candidateUsers.find((x) => x.id === m.userId);
                  return (
                    <button key={m.userId} type="button" className="block w-full py-1 text-left text-sm" onClick={() => void invite(m.userId)}>
                      {u ? getUserDisplayName(u) : m.userId}
                    </button>
                  );
                })
              )}
            </div>
          )}
        </div>
      </Section>
      <Section title="Chats" expandLabel="Expand chats" collapseLabel="Collapse chats">
        <div ref={list} className="flex max-h-[50vh] min-h-0 flex-col gap-3 overflow-y-auto">
          {room.messages.length === 0 && <p className="text-xs text-text-secondary">Meeting chat is available to everyone in the call.</p>}
          {room.messages.map((m) => {
            const grouped = new Map<string, number>();
            for (const r of m.reactions ?? []) grouped.set(r.emoji, (grouped.get(r.emoji) ?? 0) + 1);
            const own = m.userId === room.localUserId;
            return (
              <div key={m.id} className="flex flex-col gap-1" data-testid="meeting-message">
                <div className="flex items-baseline gap-2 text-xs">
                  <span className="font-semibold">{senderOf(m)}</span>
                  <span className="text-text-secondary">{usTime(new Date(m.createdAt))}</span>
                  {m.updatedAt && m.updatedAt !== m.createdAt && <span className="text-text-secondary">· edited</span>}
                  {own && (
                    <>
                      <button type="button" className="text-text-secondary" onClick={() => setEditing({ id: m.id, text: m.content })}>
                        edit
                      </button>
                      <button type="button" className="text-text-secondary" onClick={() => void room.deleteMessage(m.id)}>
                        delete
                      </button>
                    </>
                  )}
                </div>
                {m.replyTo && (
                  <p className="border-l-2 border-border pl-2 text-xs text-text-secondary">
                    {room.nameOf(m.replyTo.userId)}: {m.replyTo.content.slice(0, 140)}
                  </p>
                )}
                {editing?.id === m.id ? (
                  <form
                    className="flex gap-1"
                    onSubmit={(e) => {
                      e.preventDefault();
                      const text = editing.text.trim();
                      if (!text) return;
                      void room.editMessage(m.id, text).then(() => setEditing(null), () => undefined);
                    }}
                  >
                    <input className="min-w-0 flex-1 rounded border border-border px-1 text-sm" value={editing.text} onChange={(e) => setEditing({ id: m.id, text: e.target.value })} />
                    <button type="submit" className="text-xs">
                      Save
                    </button>
                    <button type="button" className="text-xs" onClick={() => setEditing(null)}>
                      Cancel
                    </button>
                  </form>
                ) : (
                  m.content && <MessageText content={m.content} />
                )}
                {(m.attachments ?? []).map((a) => (
                  <AttachmentPreview key={a.fileId} fileId={a.fileId} />
                ))}
                <div className="flex flex-wrap items-center gap-1">
                  {[...grouped].map(([emoji, count]) => (
                    <button key={emoji} type="button" className="rounded-full border border-border px-1.5 text-xs" onClick={() => void room.toggleMessageReaction(m.id, emoji)}>
                      {emoji} {count}
                    </button>
                  ))}
                  {COMMON_REACTIONS.slice(0, 5).map((emoji) => (
                    <button key={emoji} type="button" aria-label="Add reaction" className="text-xs opacity-60 hover:opacity-100" onClick={() => void room.toggleMessageReaction(m.id, emoji)}>
                      {emoji}
                    </button>
                  ))}
                  <button type="button" aria-label="Reply" onClick={() => setReplyTo(m)}>
                    <Reply className="size-3.5" />
                  </button>
                  <button
                    type="button"
                    aria-label="Copy message"
                    onClick={() => {
                      void copyToClipboard(m.content);
                      setCopiedId(m.id);
                      setTimeout(() => setCopiedId(null), 1500);
                    }}
                  >
                    {copiedId === m.id ? <Check className="size-3.5" /> : <Copy className="size-3.5" />}
                  </button>
                  {canCreateTask && m.content.trim() !== '' && (
                    <button type="button" aria-label="Create task" title="Create task" onClick={() => setTaskSource({ messageId: m.id, channelId: null, content: m.content })}>
                      <ClipboardList className="size-3.5" />
                    </button>
                  )}
                </div>
              </div>
            );
          })}
        </div>
      </Section>
      <div className="mt-auto flex flex-col gap-1 border-t border-border pt-2">
        {replyTo && (
          <div className="flex items-center justify-between rounded bg-surface-elevated px-2 py-1 text-xs">
            <span className="truncate">
              Replying to {replyTo.userId === room.localUserId ? 'yourself' : senderOf(replyTo)}: {replyTo.content.slice(0, 80)}
            </span>
            <button type="button" aria-label="Cancel reply" onClick={() => setReplyTo(null)}>
              <X className="size-3.5" />
            </button>
          </div>
        )}
        <div className="flex items-center gap-1">
          <input
            className="min-w-0 flex-1 rounded-md border border-border bg-surface px-2 py-1.5 text-sm"
            placeholder="Type Something..."
            value={draft}
            onChange={(e) => setDraft(e.target.value)}
            onKeyDown={(e) => e.key === 'Enter' && (e.preventDefault(), send())}
            onPaste={(e) => {
              const files = [...e.clipboardData.files];
              if (files.length === 0) return;
              e.preventDefault();
              files.forEach((f) => void room.attachFile(f));
            }}
          />
          <input ref={fileInput} type="file" hidden onChange={(e) => [...(e.target.files ?? [])].forEach((f) => void room.attachFile(f))} />
          <button type="button" aria-label="Attach file" onClick={() => fileInput.current?.click()}>
            <Paperclip className="size-4" />
          </button>
          <span className="relative">
            <button type="button" aria-label="React" onClick={() => setReacting((r) => !r)}>
              <Smile className="size-4" />
            </button>
            {reacting && (
              <ReactionMenu
                className="absolute right-0 bottom-6 flex gap-1 rounded-full border border-border bg-surface p-1 shadow"
                onPick={(emoji) => {
                  void room.sendReaction(emoji);
                  setReacting(false);
                }}
              />
            )}
          </span>
          <button type="button" aria-label="Send message" disabled={!draft.trim()} onClick={send}>
            <Send className="size-4" />
          </button>
        </div>
      </div>
      <CreateTaskFromMessageDialog source={taskSource} close={() => setTaskSource(null)} />
    </aside>
  );
}
