/**
 * Live code files on the shared collaboration relay: short-lived collaboration tickets and the
 * rooms under "/code-collab/<workspace id>/<encoded path>". A room belongs to the file record, not
 * its path: it holds the file's shared document (text "monaco"), writes the text back to that
 * record, follows it through renames and ends when it is deleted. A client that sends the
 * parameter `generation` is told its record's id and sends it back on reconnects, so a reconnect
 * after a rename reaches the renamed file and one after a delete is refused, even when a new file
 * took the old path meanwhile.
 */
import { randomBytes } from 'node:crypto';
import type * as Y from 'yjs';
import { CLOSE_FORBIDDEN, CLOSE_GONE, CLOSE_TICKET_EXPIRED, type CollabRelay, type RoomKind } from '../collab/relay.ts';
import type { Store } from '../core/store.ts';
import { canWrite, roleIn, type CodeFile } from './records.ts';

export { CLOSE_FORBIDDEN, CLOSE_GONE, CLOSE_TICKET_EXPIRED };
export const COLLAB_PATH = '/code-collab/';
/** Tickets last longer than the client's reuse window (240 s). */
export const CODE_TICKET_LIFETIME_MS = 300_000;

/** The clock of ticket lifetimes; tests move it forward. */
export const ticketClock = { now: () => Date.now() };

const WRITE_BACK_MS = 300;

interface Ticket {
  userId: string;
  workspaceId: string;
  expiresAt: number;
}

/** Replaces the whole text with `next` by its one changed span, so concurrent edits elsewhere survive. */
function replaceText(doc: Y.Doc, next: string): void {
  const text = doc.getText('monaco');
  const current = text.toString();
  let start = 0;
  while (start < current.length && start < next.length && current[start] === next[start]) start++;
  let end = 0;
  while (end < current.length - start && end < next.length - start && current[current.length - 1 - end] === next[next.length - 1 - end]) end++;
  doc.transact(() => {
    text.delete(start, current.length - start - end);
    text.insert(start, next.slice(start, next.length - end));
  }, 'server');
}

/** The collaboration tickets and live rooms of code files. */
export class CodeCollab {
  private readonly tickets = new Map<string, Ticket>();
  private readonly kind: RoomKind;

  constructor(private readonly store: Store, private readonly relay: CollabRelay) {
    const fileById = (id: string) => {
      const file = store.codeFiles.get(id);
      return file && file.kind === 'file' ? file : undefined;
    };
    this.kind = {
      prefix: COLLAB_PATH,
      saveDelayMs: WRITE_BACK_MS,
      admit: (rest, query) => this.admit(rest, query),
      access: (fileId, userId) => {
        const file = fileById(fileId);
        const workspace = file ? store.codeWorkspaces.get(file.workspaceId) : undefined;
        if (!file || !workspace) return { close: CLOSE_GONE, reason: 'File deleted', purge: true };
        const role = roleIn(workspace, userId);
        if (!role || !store.memberships.of(workspace.organisationId, userId)) return { close: CLOSE_FORBIDDEN, reason: 'Access removed' };
        return canWrite(workspace, role) ? 'write' : 'read';
      },
      load: (fileId, doc) => {
        doc.getText('monaco').insert(0, fileById(fileId)?.content ?? '');
      },
      save: (fileId, doc) => {
        const file = fileById(fileId);
        const content = doc.getText('monaco').toString();
        if (file && file.content !== content) store.codeFiles.update(file.id, { content, version: file.version + 1 });
      },
    };
    relay.add(this.kind);
  }

  private fileAt(workspaceId: string, path: string): CodeFile | undefined {
    return this.store.codeFiles.find((f) => f.workspaceId === workspaceId && f.path === path && f.kind === 'file');
  }

  issueTicket(workspaceId: string, userId: string): string {
    const token = randomBytes(24).toString('base64url');
    const now = ticketClock.now();
    for (const [key, ticket] of this.tickets) if (ticket.expiresAt <= now) this.tickets.delete(key);
    this.tickets.set(token, { userId, workspaceId, expiresAt: now + CODE_TICKET_LIFETIME_MS });
    return token;
  }

  private admit(rest: string, query: URLSearchParams) {
    const token = query.get('ticket') ?? '';
    const ticket = this.tickets.get(token);
    if (!ticket) return { close: CLOSE_FORBIDDEN, reason: 'unknown ticket' };
    if (ticket.expiresAt <= ticketClock.now()) {
      this.tickets.delete(token);
      return { close: CLOSE_TICKET_EXPIRED, reason: 'ticket expired' };
    }
    const slash = rest.indexOf('/');
    let workspaceId = '';
    let path = '';
    try {
      workspaceId = decodeURIComponent(rest.slice(0, slash));
      path = decodeURIComponent(rest.slice(slash + 1));
    } catch {
      return { close: CLOSE_GONE, reason: 'no such file' };
    }
    if (slash < 0 || workspaceId !== ticket.workspaceId) return { close: CLOSE_FORBIDDEN, reason: 'forbidden' };
    // A client that knows its file's record reaches that record wherever it now is, and only it.
    const generation = query.get('generation');
    const file = generation ? this.store.codeFiles.get(generation) : this.fileAt(workspaceId, path);
    if (!file || file.kind !== 'file' || file.workspaceId !== workspaceId) return { close: CLOSE_GONE, reason: generation ? 'file gone' : 'no such file' };
    return { key: file.id, userId: ticket.userId };
  }

  /** The live text of a file, when its room is open. */
  liveText(workspaceId: string, path: string): string | null {
    const file = this.fileAt(workspaceId, path);
    const room = file && this.relay.openRoom(this.kind, file.id);
    return room ? room.doc.getText('monaco').toString() : null;
  }

  /** Puts new text into an open room (a REST save or an accepted suggestion); false when the file is not live. */
  replaceLiveText(workspaceId: string, path: string, content: string): boolean {
    const file = this.fileAt(workspaceId, path);
    const room = file && this.relay.openRoom(this.kind, file.id);
    if (!room) return false;
    replaceText(room.doc, content);
    this.relay.flush(room);
    return true;
  }

  /**
   * Checks the open sockets again now: a deleted file's room ends, a member whose role changed is
   * downgraded or upgraded, one who left is closed. (The server also does this after every change.)
   */
  recheck(): void {
    this.relay.recheck();
  }

  reset(): void {
    this.tickets.clear();
  }
}
