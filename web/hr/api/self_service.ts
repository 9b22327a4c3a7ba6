import { apiRequest } from '../../app/api';
import type * as T from '../types';

export const getMyTimesheetAccess = () =>
  apiRequest<T.MyTimesheetAccess>('/hrms/timesheets/access-requests/mine');

export const requestTimesheetAccess = (body: object = {}) =>
  apiRequest<unknown>('/hrms/timesheets/access-requests', { method: 'POST', body });
