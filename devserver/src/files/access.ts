/**
 * Who may read a stored file, and who may file one under a resource. A file is read as the place
 * it is filed under allows:
 * - a drive folder or shared drive: the drive's rank (ownership, the drive role narrowed by folder
 *   visibility, grants);
 * - a channel: whoever may read the channel;
 * - a project, or a task of one: whoever may see the project;
 * - a QA bug: whoever may see the bug; an external reporter only a client-visible bug's
 *   client-visible evidence;
 * - a meeting: whoever may read the meeting;
 * - a whiteboard or an office document: whoever holds a role on it;
 * - a member's photo (avatar): every member of the organisation;
 * - the social media library: the members who may see the library or write posts;
 * - nothing: its uploader and the members a drive grant on the file names.
 * Its uploader always reads it. Outside the drive, whoever may read a message, task, comment,
 * ticket, bug or employee document it was attached to reads it as well.
 */
import type { App } from '../core/app.ts';
import { canRead } from '../messaging/channels.ts';
import { canReadProject } from '../projects/projects.ts';
import { canJoinMeeting, canReadMeeting } from '../meetings/meeting_access.ts';
import { roleOnCanvas } from '../whiteboard/canvases.ts';
import { RANK as OFFICE_RANK, rankOf as officeRankOf, roleOn as officeRoleOn } from '../office/access.ts';
import { holds, roleOf } from '../organisations/roles.ts';
import { SOCIAL_FAMILIES } from '../social/families.ts';
import { mayDiscuss, qaStanding } from '../qa/access.ts';
import { memberMayReadDocument } from '../hrms/people/document_access.ts';
import { RANK, isPlacedInDrive, rankOn } from '../drive/access.ts';
import type { StoredFile } from './records.ts';

/** What a file may be filed under besides the drive, as the client names it. */
export const RESOURCE_TYPES = ['channel', 'project', 'task', 'qa-bug', 'meeting', 'canvas', 'office_doc', 'avatar', 'policy_signature', 'social_media'] as const;
export type ResourceType = (typeof RESOURCE_TYPES)[number];
const isResourceType = (value: string | null): value is ResourceType => (RESOURCE_TYPES as readonly string[]).includes(value ?? '');

/** Somewhere a file was attached after its upload. */
type Reference =
  | { kind: 'channel' | 'project' | 'meeting'; id: string }
  | { kind: 'ticket'; raisedBy: string }
  | { kind: 'employee-document'; id: string }
  | { kind: 'qa-bug'; id: string; visibility: string };

/**
 * One member's view of the stored files. Answers about channels, projects, bugs and meetings are
 * kept for the life of the object, so a listing asks about each of them once; the places files
 * were attached to are gathered once, when first needed.
 */
export class FileReader {
  private readonly seen = new Map<string, boolean>();
  private references: Map<string, Reference[]> | null = null;
  private grantedFiles: Set<string> | null = null;

  constructor(private readonly app: App, readonly userId: string) {}

  /** Whether the member may read the file's record, content and previews. */
  canRead(file: StoredFile): boolean {
    const { app, userId } = this;
    if (!this.memberOf(file.organisationId)) return false;
    // The drive's rank counts the uploader as the file's owner, wherever the file is filed. Outside
    // the drive only the uploader and grants on the file count, so most files need no drive lookup.
    const driveRank = file.uploaderId === userId ? RANK.owner
      : isPlacedInDrive(file) || this.granted().has(file.id) ? rankOn(app, { type: 'file', record: file }, userId) : 0;
    // In a drive folder or a shared drive the drive alone decides, wherever the file was attached since.
    if (isPlacedInDrive(file)) return driveRank >= RANK.read;
    // Its uploader, and a grant on the file itself (as the drive's "Shared with me" hands out a file of My Drive).
    if (driveRank >= RANK.read) return true;
    if (this.filedUnder(file)) return true;
    return (this.referencesTo(file.id) ?? []).some((ref) => this.mayReadReference(ref, file));
  }

  /** Drive files are read by viewers but downloaded only from the "downloader" role up. */
  canDownload(file: StoredFile): boolean {
    if (!this.canRead(file)) return false;
    return !isPlacedInDrive(file) || rankOn(this.app, { type: 'file', record: file }, this.userId) >= RANK.download;
  }

  /** The files some grant names, live or not (rankOn decides whether it names this member). */
  private granted(): Set<string> {
    this.grantedFiles ??= new Set(this.app.store.driveGrants.list((g) => g.scopeType === 'file' && !g.revokedAt).map((g) => g.scopeId));
    return this.grantedFiles;
  }

  private memberOf(organisationId: string): boolean {
    return this.remember(`org:${organisationId}`, () => Boolean(this.app.store.memberships.of(organisationId, this.userId)));
  }

  private remember(key: string, answer: () => boolean): boolean {
    let known = this.seen.get(key);
    if (known === undefined) {
      known = answer();
      this.seen.set(key, known);
    }
    return known;
  }

  /** What the resource the file is filed under lets the member read. */
  private filedUnder(file: StoredFile): boolean {
    const id = file.resourceId;
    if (!id) return false;
    switch (file.resourceType) {
      case 'channel':
        return this.channel(id, file.organisationId);
      case 'project':
        return this.project(id, file.organisationId);
      case 'task':
        return this.remember(`task:${id}`, () => {
          const task = this.app.store.tasks.get(id);
          return Boolean(task && this.project(task.projectId, file.organisationId));
        });
      case 'qa-bug':
        return this.bugEvidence(id, file, null);
      case 'meeting':
        return this.meeting(id, file.organisationId);
      case 'canvas':
        return this.remember(`canvas:${id}`, () => {
          const canvas = this.app.store.canvases.get(id);
          return Boolean(canvas && canvas.organisationId === file.organisationId && roleOnCanvas(this.app, canvas, this.userId));
        });
      case 'avatar':
        // Photos are shown beside names everywhere in the organisation.
        return true;
      case 'social_media':
        return this.remember(`social-media:${file.organisationId}`, () => {
          const membership = this.app.store.memberships.of(file.organisationId, this.userId);
          const role = membership ? roleOf(membership.roleCategory, membership.isOwner, membership.permissions) : null;
          return Boolean(role && SOCIAL_FAMILIES.media.view.some((right) => holds(role, right)));
        });
      case 'office_doc':
        return this.remember(`office:${id}`, () => {
          const doc = this.app.store.officeDocuments.get(id);
          return Boolean(doc && doc.organisationId === file.organisationId && officeRoleOn(this.app, doc, this.userId));
        });
      default:
        return false;
    }
  }

  private channel(id: string, organisationId: string): boolean {
    return this.remember(`channel:${id}`, () => {
      const channel = this.app.store.channels.get(id);
      return Boolean(channel && channel.organisationId === organisationId && canRead(this.app, channel, this.userId));
    });
  }

  private project(id: string, organisationId: string): boolean {
    return this.remember(`project:${id}`, () => {
      const project = this.app.store.projects.get(id);
      return Boolean(project && project.organisationId === organisationId && canReadProject(this.app, project, this.userId));
    });
  }

  private meeting(id: string, organisationId: string): boolean {
    return this.remember(`meeting:${id}`, () => {
      const meeting = this.app.store.meetings.get(id);
      return Boolean(meeting && meeting.organisationId === organisationId && canReadMeeting(this.app, meeting, this.userId));
    });
  }

  /**
   * Whether the member sees a bug's evidence: inside the organisation whoever sees the bug; an
   * external reporter only a client-visible bug, and of it only what was attached as client
   * visible (`visibility` is that of the attachment in question, null for the file's own filing).
   */
  private bugEvidence(bugId: string, file: StoredFile, visibility: string | null): boolean {
    const standing = this.remember(`bug:${bugId}`, () => this.bugSeen(bugId, file.organisationId, false));
    if (!standing) return false;
    if (!this.remember(`bug-external:${bugId}`, () => this.bugSeen(bugId, file.organisationId, true))) return true;
    if (visibility !== null) return visibility === 'client_visible';
    return (this.referencesTo(file.id) ?? []).some((ref) => ref.kind === 'qa-bug' && ref.id === bugId && ref.visibility === 'client_visible');
  }

  /** `external` false: whether the member sees the bug at all; true: whether they see it as an external reporter. */
  private bugSeen(bugId: string, organisationId: string, external: boolean): boolean {
    const { store } = this.app;
    const bug = store.qaBugs.get(bugId);
    const project = bug && !bug.deletedAt ? store.projects.get(bug.projectId) : undefined;
    const membership = store.memberships.of(organisationId, this.userId);
    if (!bug || !project || project.organisationId !== organisationId || !membership || !canReadProject(this.app, project, this.userId)) return false;
    const caller = qaStanding(project, this.userId, membership.roleCategory);
    if (external) return caller.external;
    return !caller.external || bug.visibility === 'client_visible';
  }

  private mayReadReference(ref: Reference, file: StoredFile): boolean {
    switch (ref.kind) {
      case 'channel':
        return this.channel(ref.id, file.organisationId);
      case 'project':
        return this.project(ref.id, file.organisationId);
      case 'meeting':
        return this.meeting(ref.id, file.organisationId);
      case 'ticket':
        return ref.raisedBy === this.userId;
      case 'qa-bug':
        return this.bugEvidence(ref.id, file, ref.visibility);
      case 'employee-document':
        return this.remember(`employee-document:${ref.id}`, () => {
          const record = this.app.store.hrmsRecords.get(ref.id);
          return Boolean(record && memberMayReadDocument(this.app, this.userId, record));
        });
    }
  }

  /** The places a file was attached to: messages, tasks and project files, comments, meeting chats, tickets, bugs and employee documents. */
  private referencesTo(fileId: string): Reference[] | undefined {
    if (!this.references) {
      const { store } = this.app;
      const index = new Map<string, Reference[]>();
      const add = (id: string, ref: Reference) => {
        const list = index.get(id);
        if (list) list.push(ref);
        else index.set(id, [ref]);
      };
      for (const m of store.messages.list((x) => !x.deletedAt && x.attachmentFileIds.length > 0)) for (const id of m.attachmentFileIds) add(id, { kind: 'channel', id: m.channelId });
      for (const a of store.projectAttachments.list()) add(a.fileId, { kind: 'project', id: a.projectId });
      for (const c of store.projectComments.list((x) => !x.deletedAt && x.attachments.length > 0)) for (const a of c.attachments) add(a.fileId, { kind: 'project', id: c.projectId });
      for (const m of store.meetingMessages.list((x) => x.attachments.length > 0)) for (const a of m.attachments) add(a.fileId, { kind: 'meeting', id: m.meetingId });
      for (const t of store.tickets.list((x) => x.attachments.length > 0)) for (const a of t.attachments) add(a.fileId, { kind: 'ticket', raisedBy: t.raisedBy });
      for (const a of store.qaAttachments.list()) add(a.fileId, { kind: 'qa-bug', id: a.bugId, visibility: a.visibility });
      for (const d of store.hrmsRecords.list((x) => x.family === 'employee-documents' && typeof x.fileId === 'string')) add(d.fileId as string, { kind: 'employee-document', id: d.id });
      this.references = index;
    }
    return this.references.get(fileId);
  }
}

export function canReadFile(app: App, file: StoredFile, userId: string): boolean {
  return new FileReader(app, userId).canRead(file);
}

export type Filing = { ok: true } | { ok: false; status: 400 | 403; problem: string };

/**
 * Whether a member may file an upload under a resource: it must exist in the organisation, the
 * member must see it (else the answer does not tell it exists) and may add to it.
 */
export function mayFileUnder(app: App, organisationId: string, userId: string, resourceType: string | null, resourceId: string | null): Filing {
  if (!resourceType && !resourceId) return { ok: true };
  if (!isResourceType(resourceType)) return { ok: false, status: 400, problem: `resourceType must be one of: ${RESOURCE_TYPES.join(', ')}` };
  if (!resourceId) return { ok: false, status: 400, problem: 'resourceId should not be empty when resourceType is given' };
  const { store } = app;
  const membership = store.memberships.of(organisationId, userId);
  const missing: Filing = { ok: false, status: 400, problem: `resourceId must name a ${resourceType} you can add files to` };
  const refused: Filing = { ok: false, status: 403, problem: `You may not add files to this ${resourceType}` };
  if (!membership) return missing;
  const role = roleOf(membership.roleCategory, membership.isOwner, membership.permissions);
  const decide = (seen: boolean, writes: boolean): Filing => (!seen ? missing : writes ? { ok: true } : refused);
  switch (resourceType) {
    case 'channel': {
      const channel = store.channels.get(resourceId);
      const seen = Boolean(channel && channel.organisationId === organisationId && canRead(app, channel, userId));
      // Whoever may read a channel posts in it.
      return decide(seen, seen);
    }
    case 'project': {
      const project = store.projects.get(resourceId);
      const seen = Boolean(project && project.organisationId === organisationId && canReadProject(app, project, userId));
      return decide(seen, holds(role, 'collaboration.file.upload'));
    }
    case 'task': {
      const task = store.tasks.get(resourceId);
      const project = task ? store.projects.get(task.projectId) : undefined;
      const seen = Boolean(project && project.organisationId === organisationId && canReadProject(app, project, userId));
      return decide(seen, holds(role, 'collaboration.task.edit'));
    }
    case 'qa-bug': {
      const bug = store.qaBugs.get(resourceId);
      const project = bug && !bug.deletedAt ? store.projects.get(bug.projectId) : undefined;
      if (!bug || !project || project.organisationId !== organisationId || !canReadProject(app, project, userId)) return missing;
      const caller = qaStanding(project, userId, membership.roleCategory);
      if (caller.external && bug.visibility !== 'client_visible') return missing;
      return decide(true, store.qaSettings.get(project.id)?.enabled === true && mayDiscuss(caller));
    }
    case 'meeting': {
      const meeting = store.meetings.get(resourceId);
      const seen = Boolean(meeting && meeting.organisationId === organisationId && canReadMeeting(app, meeting, userId));
      return decide(seen, seen && canJoinMeeting(app, meeting!, userId));
    }
    case 'canvas': {
      const canvas = store.canvases.get(resourceId);
      const canvasRole = canvas && canvas.organisationId === organisationId ? roleOnCanvas(app, canvas, userId) : null;
      return decide(Boolean(canvasRole), canvasRole === 'owner' || canvasRole === 'editor');
    }
    case 'avatar': {
      // One's own photo; HR also sets the photo of an employee who is a member.
      const seen = Boolean(store.memberships.of(organisationId, resourceId));
      return decide(seen, resourceId === userId || holds(role, 'hrms.employee.edit') || holds(role, 'hrms.employee.create'));
    }
    case 'office_doc': {
      const doc = store.officeDocuments.get(resourceId);
      const docRole = doc && doc.organisationId === organisationId ? officeRoleOn(app, doc, userId) : null;
      return decide(Boolean(docRole), officeRankOf(docRole) >= OFFICE_RANK.edit);
    }
    case 'social_media':
      // One library per organisation: its files are filed under "library".
      return decide(resourceId === 'library', holds(role, 'social.media.upload'));
    case 'policy_signature': {
      // A signature image is filed only under the member's own policy assignment.
      const assignment = store.hrmsRecords.get(resourceId);
      const employee = assignment?.family === 'policy-assignments' && assignment.organisationId === organisationId ? store.hrmsRecords.get(String(assignment.employeeId)) : undefined;
      const own = employee?.userId === userId;
      return decide(own, own);
    }
  }
}
