import { apiRequest } from '../api_request';
import { path, withQuery } from '../api_path';
import type { AppNotification } from '../records';

export const getNotifications = (unreadOnly = false, limit = 50) =>
  apiRequest<AppNotification[]>(withQuery('/notifications', { unread: unreadOnly ? 'true' : undefined, limit }));
export const getUnreadCount = () => apiRequest<{ count: number }>('/notifications/count/unread');
export const markNotificationRead = (id: string) =>
  apiRequest<void>(path`/notifications/${id}/read`, { method: 'PATCH' });
export const markAllNotificationsRead = () => apiRequest<void>('/notifications/read-all', { method: 'PATCH' });
export const getNotificationPreference = (eventType: string) =>
  apiRequest<unknown>(path`/notifications/preferences/${eventType}`);
export const setNotificationPreference = (eventType: string, body: unknown) =>
  apiRequest<unknown>(path`/notifications/preferences/${eventType}`, { method: 'POST', body });
