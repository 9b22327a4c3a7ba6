/** An audit event as the activity feed reads it; `payload` carries the details when the server sends them. */
export interface ActivityEvent {
  eventType: string;
  actorId?: string | null;
  payload?: Record<string, unknown> | null;
}

const PREFIX = 'zentrova-one.';

const text = (value: unknown): string => (typeof value === 'string' ? value.trim() : '');
const quoted = (value: string) => (value ? ` "${value}"` : '');

export function eventKind(eventType: string): string {
  return eventType.startsWith(PREFIX) ? eventType.slice(PREFIX.length) : eventType;
}

/**
 * The sentence of one workspace event. `actorName` is the actor's display
 * name when known; an event without an actor was done by the system.
 */
export function activitySentence(event: ActivityEvent, actorName: string | null | undefined): string {
  const actor = !event.actorId ? 'System' : actorName?.trim() || 'Someone';
  const p = event.payload ?? {};
  const kind = eventKind(event.eventType);
  switch (kind) {
    case 'user.created': {
      const name = [text(p.firstName), text(p.lastName)].filter(Boolean).join(' ') || text(p.email);
      return name ? `${actor} created a user account for ${name}` : `${actor} created a user account`;
    }
    case 'organisation.member_added':
      return `${actor} added a member to the organisation`;
    case 'organisation.member_invited':
      return `${actor} invited ${text(p.email) || 'a new member'} to the organisation`;
    case 'ticket.created': {
      const subject = text(p.subject);
      return `${actor} raised a ${text(p.priority)} priority ticket${subject ? ` (${subject})` : ''}`.replace(/ {2}/g, ' ');
    }
    case 'ticket.status_changed':
      return `${actor} marked ticket${quoted(text(p.subject))} as ${text(p.status) || 'updated'}`;
    case 'hrms.leave.approved':
      return `${actor} approved a leave request`;
    case 'hrms.leave.rejected':
      return `${actor} rejected a leave request`;
    case 'hrms.leave.requested':
      return `${actor} requested leave`;
    case 'hrms.employee.created':
      return `${actor} added a new employee`;
    case 'meeting.created':
      return `${actor} scheduled a meeting${quoted(text(p.title))}`;
    case 'meeting.started':
      return `${actor} started a meeting`;
    case 'meeting.ended':
      return `${actor} ended a meeting`;
    case 'channel.created': {
      const name = text(p.name);
      return `${actor} created a channel${name ? ` #${name}` : ''}`;
    }
    case 'project.created':
      return `${actor} created a project${quoted(text(p.name))}`;
    case 'task.completed':
      return `${actor} completed a task${quoted(text(p.title))}`;
    case 'user.signed_in':
      return `${actor} signed in`;
    case 'user.password_reset_requested':
      return `Password reset requested for ${text(p.email) || 'a user'}`;
    default:
      return `${actor} · ${kind.replace(/[._]/g, ' ')}`;
  }
}
