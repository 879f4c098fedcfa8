#pragma once

// Thrown by a receiver to abandon the delivery of one message; the page
// manager catches it and goes on.
class CCPageException
{
};
