import { apiRequest, path } from '../../app/api';

/** A support ticket the member raised, as GET /organisations/:org/tickets answers it. */
export interface Ticket {
  id: string;
  subject: string;
  description: string;
  category: string;
  priority: string;
  status: string;
  /** Who raised it; the list also holds tickets routed to a role the member holds. */
  requesterId?: string;
  assigneeRoleId: string;
  attachments: Array<{ fileId: string; name: string; size: number; mimeType: string }>;
  createdAt: string;
}

export interface TicketInput {
  subject: string;
  description: string;
  category: string;
  priority: string;
  assigneeRoleId: string;
  attachments: Array<{ fileId: string; name: string; size: number; mimeType: string }>;
}

export const getTickets = (org: string) => apiRequest<Ticket[]>(path`/organisations/${org}/tickets`);
export const createTicket = (org: string, input: TicketInput) => apiRequest<Ticket>(path`/organisations/${org}/tickets`, { method: 'POST', body: input });
