/** Notices of a workspace (pull requests opened or merged, agent runs done) posted to its messaging channel. */
import type { App } from '../core/app.ts';
import { publicMessage } from '../messaging/messaging.ts';
import type { CodeWorkspace } from './records.ts';

export function postNotice(app: App, workspace: CodeWorkspace, text: string, actorId?: string): void {
  const { store } = app;
  const channel = workspace.channelId ? store.channels.get(workspace.channelId) : undefined;
  if (!channel || channel.organisationId !== workspace.organisationId) return;
  const now = new Date().toISOString();
  const seq = store.messages.list().reduce((max, m) => Math.max(max, m.seq), 0) + 1;
  const message = store.messages.insert({
    seq, channelId: channel.id, senderId: actorId ?? workspace.createdBy, parentMessageId: null, content: `${text} — ${workspace.name}`, type: null, metadata: null,
    attachmentFileIds: [], reactions: [], threadParticipantIds: [], clientMessageId: null, pinnedAt: null, pinnedUntil: null, editedAt: null, deletedAt: null,
    createdAt: now, updatedAt: now,
  });
  store.channels.update(channel.id, { updatedAt: now });
  app.hub.toRooms([`channel:${channel.id}`, ...channel.memberIds.map((id) => `user:${id}`)], 'message.created', publicMessage(store, message));
}
