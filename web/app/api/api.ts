import {
  getActiveOrganisation,
  setActiveOrganisation,
  clearAccessToken,
  getAccessToken,
  getValidAccessToken,
  hasStoredSession,
  refreshAccessToken,
  setOnSessionCleared,
} from '../auth';
import { ApiError } from './api_error';
import { apiRequest } from './api_request';
import { sessionDeviceLabel } from './device_label';
import { friendlyAuthMessage } from './humanize_error';
import * as assistantCalls from './calls/assistant_calls';
import * as authCalls from './calls/auth_calls';
import * as fileCalls from './calls/file_calls';
import * as notificationCalls from './calls/notification_calls';
import * as organisationCalls from './calls/organisation_calls';
import * as signInCalls from './calls/sign_in_calls';

/** Role categories whose members are managed by administrators. */
export const ADMIN_MANAGED_ROLE_CATEGORIES = ['administrative', 'managerial'] as const;

/**
 * Every REST call of the client under its name, with the session helpers.
 * Each subsystem adds its calls here as it is built.
 */
export const api = {
  ...authCalls,
  ...signInCalls,
  ...organisationCalls,
  ...notificationCalls,
  ...fileCalls,
  ...assistantCalls,
  getAccessToken,
  getValidAccessToken,
  refreshAccessToken,
  clearAccessToken,
  hasStoredSession,
  setOnSessionCleared,
  getActiveOrganisation,
  setActiveOrganisation,
  ApiError,
  apiRequest,
  friendlyAuthMessage,
  sessionDeviceLabel,
  ADMIN_MANAGED_ROLE_CATEGORIES,
};

export type Api = typeof api;
