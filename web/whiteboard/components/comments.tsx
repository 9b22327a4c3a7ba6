/**
 * Comment threads over the canvas: pins, the thread card, the new-comment card, the comments tab
 * of the side panel, and a text field that suggests members after "@". Comments are saved at once
 * over REST; the store holds them, changed by the answers and by other members' events.
 */
import { useEffect, useMemo, useRef, useState } from 'react';
import { useStore } from 'zustand';
import { useShallow } from 'zustand/react/shallow';
import { Bell, BellOff, MoreHorizontal, Pin, Send, Smile, X } from 'lucide-react';
import { Button, toast, toastError } from '@zentrova-one/ui';
import { useMembers } from '../../app/members';
import { useAppStore } from '../../app/navigation';
import { useUsers } from '../../app/query';
import { isDesktopShell } from '../../app/bridge';
import * as api from '../api';
import { whiteboardStore as store } from '../board_session';
import {
  COMMENT_REACTIONS, commentLink, DEFAULT_PIN_COLOR, insertMention, memberName, mentionedUserIds, mentionQuery, mentionSuggestions, nextPinColor, PIN_COLORS, pinPoint,
  relativeTime, threadOf, toggleCommentReaction, toggled, type CanvasComment, type CommentMetadata, type MemberUser,
} from '../lib/comments';
import { boardToScreen } from '../lib/geometry';
import type { CanvasObject, Point } from '../lib/types';

export const COMMENT_TEXT = {
  reply: 'Leave a reply. Use @ to mention.',
  write: 'Write a comment…',
  add: 'Add a comment…',
  copied: 'Comment link copied',
  copyFailed: "Couldn't copy the link.",
  empty: 'No comments yet. Use the comment tool to pin one on the board.',
} as const;

const useComments = () => useStore(store, (s) => s.comments) as unknown as CanvasComment[];
const upsert = (c: CanvasComment) => store.getState().upsertComment(c as unknown as { id: string });

/** The active organisation's members as users, for mentions and names. */
export function useBoardMembers(): { members: MemberUser[]; byId: Map<string, MemberUser> } {
  const organisationId = useAppStore((s) => s.organisationId);
  const memberships = useMembers(organisationId).data;
  const ids = useMemo(() => (memberships ?? []).map((m) => m.userId), [memberships]);
  const users = useUsers(ids).data as MemberUser[] | undefined;
  return useMemo(() => {
    const list = users ?? [];
    return { members: list, byId: new Map(list.map((u) => [u.id, u])) };
  }, [users]);
}

export function MentionInput({ members, value, onChange, onSubmit, placeholder, multiline }: {
  members: readonly MemberUser[]; value: string; onChange(v: string): void; onSubmit(): void; placeholder: string; multiline?: boolean;
}) {
  const ref = useRef<HTMLTextAreaElement & HTMLInputElement>(null);
  const [caret, setCaret] = useState(0);
  const query = mentionQuery(value.slice(0, caret));
  const offers = query === null ? [] : mentionSuggestions(query, members);
  const Field = multiline ? 'textarea' : 'input';
  return (
    <div className="relative">
      <Field
        ref={ref} aria-label={placeholder} placeholder={placeholder} value={value}
        className="w-full resize-none rounded-md border border-slate-300 px-2 py-1.5 text-[13px] outline-none focus:border-[#1769e8]"
        rows={multiline ? 3 : undefined}
        onChange={(e) => { onChange(e.target.value); setCaret(e.target.selectionStart ?? e.target.value.length); }}
        onSelect={(e) => setCaret((e.target as HTMLInputElement).selectionStart ?? 0)}
        onKeyDown={(e) => {
          e.stopPropagation();
          if (e.key === 'Enter' && !e.shiftKey) { e.preventDefault(); onSubmit(); }
        }}
      />
      {offers.length > 0 && (
        <ul role="listbox" aria-label="Members" className="absolute left-0 top-full z-10 mt-1 w-56 rounded-md border border-slate-200 bg-white py-1 shadow-lg">
          {offers.map((m) => (
            <li key={m.id}>
              <button type="button" role="option" aria-selected={false} className="block w-full px-2 py-1 text-left text-[13px] hover:bg-slate-100"
                onMouseDown={(e) => e.preventDefault()}
                onClick={() => { const next = insertMention(value, caret, m); onChange(next.text); setCaret(next.caret); ref.current?.focus(); }}>
                {memberName(m)}
              </button>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}

function Initial({ name, color }: { name: string; color: string }) {
  return <span className="flex size-6 shrink-0 items-center justify-center rounded-full text-[11px] font-semibold text-white" style={{ background: color }}>{name.slice(0, 1).toUpperCase()}</span>;
}

/** The new-comment card, on an object or at a board point. */
export function CommentComposer({ canvasId, place, screen, onClose }: { canvasId: string; place: { objectId: string } | Point; screen: Point; onClose(): void }) {
  const { members } = useBoardMembers();
  const [text, setText] = useState('');
  const [busy, setBusy] = useState(false);
  const send = async () => {
    const body = text.trim();
    if (!body || busy) return;
    setBusy(true);
    try {
      const where = 'objectId' in place ? { objectId: place.objectId } : { x: place.x, y: place.y };
      upsert(await api.createComment(canvasId, { body, mentions: mentionedUserIds(body, members), ...where }));
      onClose();
    } catch (error) {
      toastError(error);
    } finally {
      setBusy(false);
    }
  };
  return (
    <div data-ui role="dialog" aria-label="New comment" className="absolute z-[30] w-72 rounded-lg border border-slate-200 bg-white p-3 shadow-xl"
      style={{ left: Math.max(8, screen.x + 20), top: Math.max(8, screen.y - 16) }} onPointerDown={(e) => e.stopPropagation()}>
      <div className="mb-2 text-[13px] font-semibold text-slate-800">New comment</div>
      <MentionInput members={members} value={text} onChange={setText} onSubmit={() => void send()} placeholder={COMMENT_TEXT.write} multiline />
      <div className="mt-2 flex justify-end gap-2">
        <Button size="sm" variant="secondary" onClick={onClose}>Cancel</Button>
        <Button size="sm" disabled={!text.trim() || busy} onClick={() => void send()}>Comment</Button>
      </div>
    </div>
  );
}

/** The pins of the board's threads and the open thread's card. */
export function CommentPins({ canvasId, selfUserId, role }: { canvasId: string; selfUserId: string | null; role: string | undefined }) {
  const comments = useComments();
  const threads = useMemo(() => comments.filter((c) => !c.parentId), [comments]);
  // Only the objects pins hang on are read: a drag elsewhere on the board leaves the pins alone.
  const anchors = useStore(store, useShallow((s) => threads.map((c) => (c.objectId ? s.objects.get(c.objectId) : undefined))));
  const objects = useMemo(() => {
    const m = new Map<string, CanvasObject>();
    for (const o of anchors) if (o) m.set(o.id, o);
    return m;
  }, [anchors]);
  const viewport = useStore(store, (s) => s.viewport);
  const { byId } = useBoardMembers();
  const [openId, setOpenId] = useState<string | null>(null);
  const pending = useAppStore((s) => s.pendingCanvasCommentId);
  const me = selfUserId ?? '';

  const setMeta = async (c: CanvasComment, metadata: CommentMetadata) => {
    try {
      upsert(await api.updateComment(canvasId, c.id, { metadata }));
    } catch (error) {
      toastError(error);
    }
  };
  const open = (c: CanvasComment) => {
    setOpenId((id) => (id === c.id ? null : c.id));
    if (me && c.metadata.unreadBy?.includes(me)) void setMeta(c, { ...c.metadata, unreadBy: toggled(c.metadata.unreadBy, me, false) });
  };

  // A deep link opens the thread of the comment it names, once that comment is in the store.
  useEffect(() => {
    if (!pending) return;
    const target = comments.find((c) => c.id === pending);
    if (!target) return;
    const thread = threadOf(target, comments);
    if (thread) setOpenId(thread.id);
    useAppStore.setState({ pendingCanvasCommentId: null });
  }, [pending, comments]);

  const opened = threads.find((c) => c.id === openId);
  const openedAt = opened ? pinPoint(opened, objects) : null;
  return (
    <>
      {threads.map((c) => {
        const p = pinPoint(c, objects);
        if (!p) return null;
        const s = boardToScreen(p, viewport);
        const replies = comments.filter((r) => r.parentId === c.id).length;
        return (
          <button key={c.id} type="button" data-ui data-comment-pin={c.id} title={c.status === 'resolved' ? 'Resolved comment' : 'Open comment thread'}
            className="absolute z-[15]" style={{ left: s.x - 18, top: s.y - 40, width: 36, height: 40, opacity: c.status === 'resolved' ? 0.5 : 1 }}
            onPointerDown={(e) => e.stopPropagation()} onClick={() => open(c)}>
            <svg width="36" height="40" viewBox="0 0 36 40" aria-hidden>
              <path d="M18 40 L12 30 A15 15 0 1 1 24 30 Z" fill="#fff" stroke="rgba(30,40,60,.2)" />
              <circle cx="18" cy="17" r="11.5" fill={c.metadata.color ?? DEFAULT_PIN_COLOR} />
              <text x="18" y="21.5" textAnchor="middle" fontSize="12" fontWeight="600" fill="#fff">{memberName(byId.get(c.authorId)).slice(0, 1).toUpperCase()}</text>
            </svg>
            {replies > 0 && <span className="absolute -right-1 -top-1 rounded-full bg-[#1769e8] px-1 text-[10px] font-semibold text-white">{replies}</span>}
            {c.metadata.pinned && <Pin className="absolute -left-1 top-0 size-3 text-slate-600" aria-label="Pinned" />}
            {me && c.metadata.unreadBy?.includes(me) && <span aria-label="Unread" className="absolute right-0 top-5 size-2 rounded-full bg-red-500" />}
          </button>
        );
      })}
      {opened && openedAt && (
        <ThreadCard
          key={opened.id} canvasId={canvasId} thread={opened} comments={comments} byId={byId} me={me} isOwner={role === 'owner'}
          at={boardToScreen(openedAt, viewport)} onClose={() => setOpenId(null)} setMeta={setMeta}
        />
      )}
    </>
  );
}

function ThreadCard({ canvasId, thread, comments, byId, me, isOwner, at, onClose, setMeta }: {
  canvasId: string; thread: CanvasComment; comments: CanvasComment[]; byId: Map<string, MemberUser>; me: string; isOwner: boolean; at: Point;
  onClose(): void; setMeta(c: CanvasComment, m: CommentMetadata): Promise<void>;
}) {
  const { members } = useBoardMembers();
  const [reply, setReply] = useState('');
  const [menu, setMenu] = useState<'more' | 'emoji' | string | null>(null);
  const ref = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const close = (e: PointerEvent) => {
      const target = e.target as Element;
      if (!ref.current?.contains(target) && !target.closest?.('[data-comment-pin]')) onClose();
    };
    window.addEventListener('pointerdown', close, true);
    return () => window.removeEventListener('pointerdown', close, true);
  }, [onClose]);
  const m = thread.metadata;
  const following = !!me && !!m.followers?.includes(me);
  const color = m.color ?? DEFAULT_PIN_COLOR;
  const list = comments.filter((c) => c.id === thread.id || c.parentId === thread.id);
  const send = async () => {
    const body = reply.trim();
    if (!body) return;
    try {
      upsert(await api.createComment(canvasId, { body, parentId: thread.id, objectId: thread.objectId, x: thread.x, y: thread.y, mentions: mentionedUserIds(body, members) }));
      setReply('');
      if (me && !following) await setMeta(thread, { ...m, followers: toggled(m.followers, me, true) });
    } catch (error) {
      toastError(error);
    }
  };
  const copy = async () => {
    try {
      await navigator.clipboard.writeText(commentLink(canvasId, thread.id, isDesktopShell(), window.location.origin));
      toast.success(COMMENT_TEXT.copied);
    } catch (error) {
      toastError(error, COMMENT_TEXT.copyFailed);
    }
    setMenu(null);
  };
  const remove = async () => {
    try {
      await api.deleteComment(canvasId, thread.id);
      for (const c of list) store.getState().removeComment(c.id);
      onClose();
    } catch (error) {
      toastError(error);
    }
  };
  const setStatus = async () => {
    try {
      upsert(await api.updateComment(canvasId, thread.id, { status: thread.status === 'resolved' ? 'open' : 'resolved' }));
    } catch (error) {
      toastError(error);
    }
  };
  return (
    <div ref={ref} data-ui role="dialog" aria-label="Comment thread" className="absolute z-[30] w-80 rounded-lg border border-slate-200 bg-white shadow-xl"
      style={{ left: Math.max(8, at.x + 44), top: Math.max(8, at.y - 16) }} onPointerDown={(e) => e.stopPropagation()}>
      <div className="flex items-center gap-1 border-b border-slate-100 px-2 py-1.5">
        <label className="flex items-center gap-1 text-[12px] text-slate-600">
          <input type="checkbox" role="switch" checked={thread.status === 'resolved'} onChange={() => void setStatus()} />Resolve
        </label>
        <div className="ml-2 flex gap-1" aria-label="Pin color">
          {PIN_COLORS.map((c) => (
            <button key={c} type="button" title={c} aria-label={`Pin color ${c}`} className={`size-4 rounded-full ${m.color === c ? 'ring-2 ring-offset-1 ring-[#1769e8]' : ''}`} style={{ background: c }}
              onClick={() => void setMeta(thread, { ...m, color: nextPinColor(m.color, c) })} />
          ))}
        </div>
        <button type="button" className="ml-auto rounded p-1 hover:bg-slate-100" title={following ? 'Unfollow thread' : 'Follow thread'}
          onClick={() => me && void setMeta(thread, { ...m, followers: toggled(m.followers, me, !following) })}>
          {following ? <BellOff className="size-4" /> : <Bell className="size-4" />}
        </button>
        <div className="relative">
          <button type="button" className="rounded p-1 hover:bg-slate-100" title="More" onClick={() => setMenu(menu === 'more' ? null : 'more')}><MoreHorizontal className="size-4" /></button>
          {menu === 'more' && (
            <div role="menu" className="absolute right-0 top-7 z-10 w-44 rounded-md border border-slate-200 bg-white py-1 text-[13px] shadow-lg">
              <button type="button" role="menuitem" className="block w-full px-3 py-1 text-left hover:bg-slate-100" onClick={() => { if (me) void setMeta(thread, { ...m, unreadBy: toggled(m.unreadBy, me, true) }); onClose(); }}>Mark as unread</button>
              <button type="button" role="menuitemcheckbox" aria-checked={following} className="block w-full px-3 py-1 text-left hover:bg-slate-100" onClick={() => me && void setMeta(thread, { ...m, followers: toggled(m.followers, me, !following) })}>Follow thread</button>
              <button type="button" role="menuitemcheckbox" aria-checked={!!m.pinned} className="block w-full px-3 py-1 text-left hover:bg-slate-100" onClick={() => void setMeta(thread, { ...m, pinned: !m.pinned })}>Pin</button>
              <button type="button" role="menuitem" className="block w-full px-3 py-1 text-left hover:bg-slate-100" onClick={() => void copy()}>Copy link</button>
              {(thread.authorId === me || isOwner) && <button type="button" role="menuitem" className="block w-full px-3 py-1 text-left text-red-600 hover:bg-slate-100" onClick={() => void remove()}>Delete</button>}
            </div>
          )}
        </div>
        <button type="button" className="rounded p-1 hover:bg-slate-100" title="Close" onClick={onClose}><X className="size-4" /></button>
      </div>
      <ul className="max-h-72 overflow-auto px-3 py-2">
        {list.map((c) => {
          const name = memberName(byId.get(c.authorId));
          const reactions = c.metadata.reactions ?? {};
          return (
            <li key={c.id} className="mb-3">
              <div className="flex items-center gap-2 text-[12px]">
                <Initial name={name} color={color} /><span className="font-semibold text-slate-800">{name}</span>
                <span className="text-slate-400">{relativeTime(c.createdAt, Date.now())}</span>
              </div>
              <p className="ml-8 whitespace-pre-wrap text-[13px] text-slate-700">{c.body}</p>
              <div className="ml-8 mt-1 flex flex-wrap items-center gap-1">
                {Object.entries(reactions).map(([emoji, users]) => (
                  <button key={emoji} type="button" className={`rounded-full border px-1.5 text-[11px] ${users.includes(me) ? 'border-[#1769e8] bg-[#eef4ff]' : 'border-slate-200'}`}
                    onClick={() => void setMeta(c, { ...c.metadata, reactions: toggleCommentReaction(reactions, emoji, me || 'me') })}>{emoji} {users.length}</button>
                ))}
                <button type="button" title="React" className="rounded p-0.5 text-slate-400 hover:bg-slate-100" onClick={() => setMenu(menu === c.id ? null : c.id)}><Smile className="size-3.5" /></button>
                {menu === c.id && COMMENT_REACTIONS.map((emoji) => (
                  <button key={emoji} type="button" className="text-[14px]" onClick={() => { void setMeta(c, { ...c.metadata, reactions: toggleCommentReaction(reactions, emoji, me || 'me') }); setMenu(null); }}>{emoji}</button>
                ))}
              </div>
            </li>
          );
        })}
      </ul>
      <div className="flex items-end gap-1 border-t border-slate-100 p-2">
        <div className="flex-1"><MentionInput members={members} value={reply} onChange={setReply} onSubmit={() => void send()} placeholder={COMMENT_TEXT.reply} /></div>
        <button type="button" title="Insert emoji" className="rounded p-1.5 hover:bg-slate-100" onClick={() => setMenu(menu === 'emoji' ? null : 'emoji')}><Smile className="size-4" /></button>
        <button type="button" title="Send" disabled={!reply.trim()} className="rounded p-1.5 text-[#1769e8] hover:bg-slate-100 disabled:opacity-40" onClick={() => void send()}><Send className="size-4" /></button>
      </div>
      {menu === 'emoji' && (
        <div className="flex gap-1 px-2 pb-2">{COMMENT_REACTIONS.map((e) => <button key={e} type="button" onClick={() => { setReply((r) => r + e); setMenu(null); }}>{e}</button>)}</div>
      )}
    </div>
  );
}

/** The comments tab of the side panel. */
export function CommentsPanel({ canvasId, selfUserId }: { canvasId: string; selfUserId: string | null }) {
  const comments = useComments();
  const { members, byId } = useBoardMembers();
  const [showResolved, setShowResolved] = useState(false);
  const [text, setText] = useState('');
  // The comment being answered and the answer typed under it.
  const [replying, setReplying] = useState<{ id: string; text: string } | null>(null);
  const sendReply = (c: { id: string; objectId?: string | null }) => {
    const body = replying?.text.trim();
    if (!body) return;
    void create(body, { parentId: c.id, objectId: c.objectId }).then((ok) => ok && setReplying(null));
  };
  const threads = comments.filter((c) => !c.parentId && (showResolved || c.status !== 'resolved'));
  const ordered = [...threads.filter((c) => c.metadata.pinned), ...threads.filter((c) => !c.metadata.pinned)];
  const create = async (body: string, extra: Partial<api.NewComment> = {}) => {
    try {
      upsert(await api.createComment(canvasId, { body, mentions: mentionedUserIds(body, members), ...extra }));
      return true;
    } catch (error) {
      toastError(error);
      return false;
    }
  };
  const setStatus = async (c: CanvasComment) => {
    try {
      upsert(await api.updateComment(canvasId, c.id, { status: c.status === 'resolved' ? 'open' : 'resolved' }));
    } catch (error) {
      toastError(error);
    }
  };
  return (
    <div className="flex h-full flex-col">
      <div className="flex items-center px-3 py-2">
        <h2 className="text-[13px] font-semibold text-slate-800">Comments</h2>
        <label className="ml-auto flex items-center gap-1 text-[12px] text-slate-600"><input type="checkbox" checked={showResolved} onChange={(e) => setShowResolved(e.target.checked)} />Show resolved</label>
      </div>
      <ul className="min-h-0 flex-1 overflow-auto px-3">
        {ordered.length === 0 && <li className="py-4 text-[12px] text-slate-500">{COMMENT_TEXT.empty}</li>}
        {ordered.map((c) => {
          const author = byId.get(c.authorId);
          const name = author ? memberName(author) : c.authorId.slice(0, 8);
          return (
            <li key={c.id} className="mb-3 rounded-md border border-slate-200 p-2 text-[12px]">
              <div className="flex items-center gap-1.5">
                <Initial name={name} color={c.metadata.color ?? DEFAULT_PIN_COLOR} /><span className="font-semibold">{name}</span>
                {c.metadata.pinned && <Pin className="size-3" aria-label="Pinned" />}
                {selfUserId && c.metadata.unreadBy?.includes(selfUserId) && <span aria-label="Unread" className="size-2 rounded-full bg-red-500" />}
                <span className="ml-auto text-slate-400">{new Date(c.createdAt).toLocaleDateString()}</span>
              </div>
              <p className="mt-1 whitespace-pre-wrap">{c.body}</p>
              {comments.filter((r) => r.parentId === c.id).map((r) => <p key={r.id} className="ml-4 mt-1 whitespace-pre-wrap text-slate-600">{r.body}</p>)}
              <div className="mt-1 flex gap-2 text-[#1769e8]">
                <button type="button" onClick={() => void setStatus(c)}>{c.status === 'resolved' ? 'Reopen' : 'Resolve'}</button>
                <button type="button" onClick={() => setReplying({ id: c.id, text: '' })}>Reply</button>
                {c.objectId && <button type="button" onClick={() => store.getState().focusObject(c.objectId!)}>Show object</button>}
              </div>
              {replying?.id === c.id && (
                <div className="mt-1 flex gap-1">
                  <input autoFocus aria-label="Reply" placeholder="Reply" value={replying.text} onChange={(e) => setReplying({ id: c.id, text: e.target.value })}
                    onKeyDown={(e) => { if (e.key === 'Enter') sendReply(c); if (e.key === 'Escape') setReplying(null); }}
                    className="min-w-0 flex-1 rounded border border-slate-300 px-1.5 py-0.5" />
                  <Button size="sm" disabled={!replying.text.trim()} onClick={() => sendReply(c)}>Post</Button>
                </div>
              )}
            </li>
          );
        })}
      </ul>
      <div className="flex gap-1 border-t border-slate-100 p-2">
        <div className="flex-1"><MentionInput members={members} value={text} onChange={setText} placeholder={COMMENT_TEXT.add} onSubmit={() => { const b = text.trim(); if (b) void create(b).then((ok) => ok && setText('')); }} /></div>
        <Button size="sm" disabled={!text.trim()} onClick={() => { const b = text.trim(); if (b) void create(b).then((ok) => ok && setText('')); }}>Post</Button>
      </div>
    </div>
  );
}
